#pragma once
// An effect over a fragment program its creator supplies as text. A program
// that does not compile or link is traced; the effect still exists and can be
// enabled (its pass then shows the picture unchanged).

#include <string>

#include "graphics/shaders/BasicShader.h"

namespace com::tessary::graphics::shaders {

class InlineShader : public BasicShader {
  DD_OBJECT(InlineShader)
 public:
  explicit InlineShader(const std::string& fragmentSource);
};

}  // namespace com::tessary::graphics::shaders
