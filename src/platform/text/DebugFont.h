#pragma once
// The layer's built-in 5 × 7 pixel font for ASCII 32-126, for its own texts
// (the statistics overlay); the game draws its text with its own fonts.

#include <cstdint>
#include <string>

namespace platform::text {

class DebugFont {
 public:
  static constexpr int kGlyphWidth = 5, kGlyphHeight = 7;
  // Cell size including one pixel of spacing right and below.
  static constexpr int kAdvance = 6, kLineHeight = 8;

  // Whether pixel (x, y) of the glyph is set; characters outside 32-126 show as '?'.
  static bool pixel(char c, int x, int y);
  // Size of the text in pixels ("\n" starts a new line).
  static int measureWidth(const std::string& text);
  static int measureHeight(const std::string& text);
  // Writes the text into an ARGB buffer of the given stride at (x, y), clipped.
  static void draw(const std::string& text, uint32_t argb, uint32_t* pixels, int width, int height, int x, int y);
};

}  // namespace platform::text
