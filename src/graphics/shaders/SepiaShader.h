#pragma once
// Tones the picture in sepia.
// An effect over a fragment program of its own.

#include "graphics/shaders/BasicShader.h"

namespace com::tessary::graphics::shaders {

class SepiaShader : public BasicShader {
  DD_OBJECT(SepiaShader)
 public:
  SepiaShader();
};

}  // namespace com::tessary::graphics::shaders
