#pragma once
// A bitmap font being built: glyph images with their offsets and advances,
// packed into one page and written as an XML font description plus its image.
// Owns the glyphs; the page is composed when the description is written.

#include "contentkit/Image.h"

#include <map>
#include <string>

namespace tools::content {

class FontSheet {
 public:
  struct Glyph {
    Image pixels;  // the glyph's cell, colour baked in, transparent elsewhere
    int xoffset = 0;
    int yoffset = 0;
    int xadvance = 0;
    // Set when packed into the page.
    int x = 0;
    int y = 0;
  };

  FontSheet(std::string face, int lineHeight, int base);

  // Adds or replaces the glyph of a code. Enforces the rules every font keeps:
  // offsets at or above 0, xoffset + width ≤ xadvance, yoffset + height ≤ lineHeight.
  void add(int code, Glyph glyph);
  const std::map<int, Glyph>& glyphs() const { return glyphs_; }
  int lineHeight() const { return lineHeight_; }
  // Sum of advances, the way the engine measures a text with letter spacing 0.
  int textWidth(const std::string& text) const;

  // Packs the glyphs in code order into rows of a page `pageWidth` wide, one
  // free pixel between glyphs; returns the page image scaled by `scale`.
  Image pack(int pageWidth, int scale);
  // The description for the last packed page, coordinates scaled by `scale`.
  std::string description(const std::string& pageFile, int scale) const;

 private:
  std::string face_;
  int lineHeight_;
  int base_;
  int pageWidth_ = 0;
  int pageHeight_ = 0;
  std::map<int, Glyph> glyphs_;
};

}  // namespace tools::content
