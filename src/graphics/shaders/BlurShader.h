#pragma once
// A nine-sample Gaussian blur along (dirx, diry), radius pixel widths
// between samples.
// An effect over a fragment program of its own.

#include "graphics/shaders/BasicShader.h"

namespace com::tessary::graphics::shaders {

class BlurShader : public BasicShader {
  DD_OBJECT(BlurShader)
 public:
  BlurShader(double radius = 2, double dirx = 1, double diry = 1);
  void setRadius(double value) { setProperty("radius", core::Dynamic(value)); }
  void setDirectionX(double value) { setProperty("dirx", core::Dynamic(value)); }
  void setDirectionY(double value) { setProperty("diry", core::Dynamic(value)); }
};

}  // namespace com::tessary::graphics::shaders
