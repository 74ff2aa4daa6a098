#pragma once
// A bitmap font: a table from character codes to glyphs, each one rectangle
// of the font image with its offsets and advance. This holds loading from an
// AngelCode description and the font's measures; laying out and drawing text
// come with the graphics work. Owns its glyph table and tileset, which
// refers to the font image.

#include <cstdint>
#include <string>

#include <pugixml.hpp>

#include "core/Maps.h"
#include "graphics/fonts/FontSymbol.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Tileset.h"

namespace com::tessary::graphics::fonts {

class BitmapFont : public core::Object {
  DD_OBJECT(BitmapFont)

 public:
  BitmapFont();

  // Code to FontSymbol.
  core::Ref<core::IntMap> _glyphs;
  int32_t _num_letters = 0;
  core::Ref<platform::display::Tileset> _tileset;
  std::string _glyphString;
  int32_t _maxHeight = 0;
  bool isDefault = false;
  int32_t lineSpacing = 0;

  // Fills the glyphs from the image and a parsed description; returns this
  // font. A null image leaves the font empty.
  BitmapFont& loadAngelCode(core::Ref<platform::display::BitmapData> image, const pugi::xml_document& description);
  void reset();
  // A zero width or height of the rectangle becomes 1.
  void setGlyph(int32_t code, platform::geom::Rectangle& rect, int32_t glyphIndex, double xoffset = 0,
                double yoffset = 0, double xadvance = 0);
  int32_t getFontHeight() const { return _maxHeight; }
  int32_t get_numLetters() const { return _num_letters; }
};

}  // namespace com::tessary::graphics::fonts
