#pragma once
// Blacks out every other band of scale pixel rows, starting with a black
// band at the bottom of the screen.
// An effect over a fragment program of its own.

#include "graphics/shaders/BasicShader.h"

namespace com::tessary::graphics::shaders {

class ScanlineShader : public BasicShader {
  DD_OBJECT(ScanlineShader)
 public:
  explicit ScanlineShader(double scale = 1);
  void setScale(double value) { setProperty("scale", core::Dynamic(value)); }
};

}  // namespace com::tessary::graphics::shaders
