#pragma once
// Inverts the colour channels of the picture.
// An effect over a fragment program of its own.

#include "graphics/shaders/BasicShader.h"

namespace com::tessary::graphics::shaders {

class InvertShader : public BasicShader {
  DD_OBJECT(InvertShader)
 public:
  InvertShader();
};

}  // namespace com::tessary::graphics::shaders
