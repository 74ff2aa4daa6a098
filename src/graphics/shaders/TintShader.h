#pragma once
// Mixes the picture towards one colour by amount (1: the colour alone). An
// effect over a fragment program of its own.

#include "graphics/shaders/BasicShader.h"

namespace com::tessary::graphics::shaders {

class TintShader : public BasicShader {
  DD_OBJECT(TintShader)
 public:
  // color: 0xRRGGBB.
  explicit TintShader(int32_t color = 0, double amount = 1);
  // Sets red, green and blue from the colour's bytes, each divided by 255.
  void setColor(int32_t color);
  void setAmount(double value) { setProperty("amount", core::Dynamic(value)); }
};

}  // namespace com::tessary::graphics::shaders
