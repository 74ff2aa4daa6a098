#pragma once
// An effect over a fragment program packaged as the asset "assets/data/" +
// name: plain fragment text, or a ".glslx" document with a fragment and
// optionally a vertex stage. The name is looked up only among the packaged
// assets, so it cannot reach outside the asset tree; a missing asset is no
// text. A document that does not parse, lacks its fragment or holds more than
// text in a stage throws core::ThrownString.

#include <string>

#include "graphics/shaders/BasicShader.h"

namespace com::tessary::graphics::shaders {

class ExternalShader : public BasicShader {
  DD_OBJECT(ExternalShader)
 public:
  explicit ExternalShader(const std::string& name);
};

}  // namespace com::tessary::graphics::shaders
