#pragma once
// Turns the hue of the picture in the YIQ colour space. The uniform hue is in
// radians; the constructor and setHue take degrees unless told otherwise.

#include "graphics/shaders/BasicShader.h"

namespace com::tessary::graphics::shaders {

class HueShader : public BasicShader {
  DD_OBJECT(HueShader)
 public:
  explicit HueShader(double hue = 0, bool inDegrees = true);
  void setHue(double hue, bool inDegrees = true);
};

}  // namespace com::tessary::graphics::shaders
