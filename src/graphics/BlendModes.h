#pragma once
// Blend-mode names of the scene data ("multiply", "normal" ...) and the
// display list's blend-mode codes they stand for. Static members only; the
// table is filled once, before any scene loads, and never changes.

#include <string_view>

#include "core/Dynamic.h"
#include "core/Maps.h"
#include "core/Object.h"

namespace com::tessary::graphics {

class BlendModes : public core::Object {
  DD_OBJECT(BlendModes)
 public:
  // Name to blend-mode code (Int); the 13 names the scene data uses.
  static core::Ref<core::StringMap> stringBlendMap;

  // The code stored under exactly that name (case and blanks count), or null.
  static core::Dynamic get(std::string_view name);
};

}  // namespace com::tessary::graphics
