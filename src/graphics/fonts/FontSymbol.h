#pragma once
// One glyph of a bitmap font: drawing offsets, advance and the index of its
// rectangle in the font's tileset. A plain value.

#include <cstdint>

#include "core/Object.h"

namespace com::tessary::graphics::fonts {

class FontSymbol : public core::Object {
  DD_OBJECT(FontSymbol)

 public:
  int32_t xoffset = 0;
  int32_t yoffset = 0;
  int32_t xadvance = 0;
  int32_t tileID = 0;
};

}  // namespace com::tessary::graphics::fonts
