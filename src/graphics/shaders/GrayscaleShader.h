#pragma once
// Shows the picture in grey: its luma in every channel.
// An effect over a fragment program of its own.

#include "graphics/shaders/BasicShader.h"

namespace com::tessary::graphics::shaders {

class GrayscaleShader : public BasicShader {
  DD_OBJECT(GrayscaleShader)
 public:
  GrayscaleShader();
};

}  // namespace com::tessary::graphics::shaders
