#pragma once
// Sharpens the picture: amount times the difference to its four
// neighbours one pixel width away is added.
// An effect over a fragment program of its own.

#include "graphics/shaders/BasicShader.h"

namespace com::tessary::graphics::shaders {

class SharpenShader : public BasicShader {
  DD_OBJECT(SharpenShader)
 public:
  explicit SharpenShader(double amount = 2);
  void setAmount(double value) { setProperty("amount", core::Dynamic(value)); }
};

}  // namespace com::tessary::graphics::shaders
