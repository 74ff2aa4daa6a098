#pragma once
// Animated film grain over the picture, grey or coloured, fading out where
// the picture is bright. The grain moves with the pass's time (uTime).

#include "graphics/shaders/BasicShader.h"

namespace com::tessary::graphics::shaders {

class GrainShader : public BasicShader {
  DD_OBJECT(GrainShader)
 public:
  explicit GrainShader(double grainamount = 0.05, bool colored = false, double coloramount = 0.6,
                       double grainsize = 1.6, double lumamount = 1);
  void setGrainAmount(double value) { setProperty("grainamount", core::Dynamic(value)); }
  void setColorAmount(double value) { setProperty("coloramount", core::Dynamic(value)); }
  void setGrainSize(double value) { setProperty("grainsize", core::Dynamic(value)); }
  void setLuminance(double value) { setProperty("lumamount", core::Dynamic(value)); }
  void enableColor() { setProperty("colored", core::Dynamic(1.0)); }
  void disableColor() { setProperty("colored", core::Dynamic(0.0)); }
};

}  // namespace com::tessary::graphics::shaders
