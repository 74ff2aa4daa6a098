#pragma once
// The hand-drawn proportional pixel font: every glyph a block of rows ("X" ink,
// "." none), cap height plus descent rows tall, its own width wide; the advance
// is the width plus the one-pixel gap.
//
//   font pixel-small
//   cap 7
//   descent 2
//   line 10
//   glyph 65          # character code
//   <cap + descent rows>

#include "FontSheet.h"

#include <cstdint>

namespace tools::content {

class TextSource;

class PixelFont {
 public:
  // Builds the sheet in one ink colour; every code 32–126 must be drawn.
  static FontSheet parse(const TextSource& source, std::uint32_t inkRgba);
};

}  // namespace tools::content
