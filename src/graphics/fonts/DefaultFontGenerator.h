#pragma once
// The engine's built-in pixel font, carried inside the program so text shows
// even when the game has no font: 96 glyph records packed into one text,
// drawn into a glyph strip and loaded as the stored font "default". Static
// members only.

#include <string>

#include "core/Object.h"

namespace com::tessary::graphics::fonts {

class DefaultFontGenerator : public core::Object {
  DD_OBJECT(DefaultFontGenerator)
 public:
  // Glyph records without separators: the letter, the width and height as one
  // digit each, then width × height pixels row by row ('1' set).
  static std::string fontData;

  // Builds a new font from fontData and stores it as "default", replacing an
  // earlier one.
  static void generateAndStoreDefaultFont();
};

}  // namespace com::tessary::graphics::fonts
