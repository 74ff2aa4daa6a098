/*
 * Collects glyphs by character code, places them on one page and describes the result as XML. pack
 * stores each glyph's position and the page size, and description reads them, so pack must run
 * first and again after glyphs change. The layout is kept in unscaled pixels and multiplied only
 * on output, so both calls need the same scale for the coordinates to match the image.
 */
#include "FontSheet.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace tools::content {

FontSheet::FontSheet(std::string face, int lineHeight, int base)
    : face_(std::move(face)), lineHeight_(lineHeight), base_(base) {}

// All checks come before the store, so a rejected glyph leaves the sheet as it was. An xoffset of
// 1 and a width of 5 need an advance of at least 6.
void FontSheet::add(int code, Glyph glyph) {
  const std::string what = "glyph " + std::to_string(code);
  if (glyph.xoffset < 0 || glyph.yoffset < 0) throw std::runtime_error(what + ": negative offset");
  if (glyph.xoffset + glyph.pixels.width() > glyph.xadvance)
    throw std::runtime_error(what + ": wider than its advance (" +
                             std::to_string(glyph.xoffset + glyph.pixels.width()) + " > " +
                             std::to_string(glyph.xadvance) + ")");
  if (glyph.yoffset + glyph.pixels.height() > lineHeight_)
    throw std::runtime_error(what + ": taller than the line height " + std::to_string(lineHeight_));
  glyphs_[code] = std::move(glyph);
}

int FontSheet::textWidth(const std::string& text) const {
  int width = 0;
  // Reading bytes as unsigned keeps values above 127 from becoming negative codes. Characters
  // without a glyph add no width.
  for (unsigned char c : text) {
    auto it = glyphs_.find(c);
    if (it != glyphs_.end()) width += it->second.xadvance;
  }
  return width;
}

Image FontSheet::pack(int pageWidth, int scale) {
  int x = 1, y = 1, rowHeight = 0;
  for (auto& [code, g] : glyphs_) {
    // An empty glyph image takes up one pixel, and description applies the same minimum to the
    // sizes it writes.
    int w = std::max(g.pixels.width(), 1), h = std::max(g.pixels.height(), 1);
    // The 2 is the free pixel on either side. A glyph this wide would not fit even at the start of
    // a row, so wrapping cannot help.
    if (w + 2 > pageWidth) throw std::runtime_error("glyph " + std::to_string(code) + " wider than the page");
    // On a page 32 wide, glyphs 9 wide start at 1, 11 and 21; the next would need 31 + 9 + 1 = 41
    // and wraps.
    if (x + w + 1 > pageWidth) {
      x = 1;
      y += rowHeight + 1;
      rowHeight = 0;
    }
    g.x = x;
    g.y = y;
    x += w + 1;
    rowHeight = std::max(rowHeight, h);
  }
  pageWidth_ = pageWidth;
  pageHeight_ = y + rowHeight + 1;
  // Rounds an odd height up to even: one row 9 high gives 1 + 9 + 1 = 11, then 12.
  pageHeight_ += pageHeight_ % 2;
  Image page(pageWidth_, pageHeight_);
  // Drawing waits for a second pass because the page height is known only once every glyph is
  // placed.
  for (const auto& [code, g] : glyphs_) page.blit(g.pixels, g.x, g.y);
  return page.scaled(scale);
}

std::string FontSheet::description(const std::string& pageFile, int scale) const {
  std::ostringstream out;
  out << "<?xml version=\"1.0\"?>\n<font>\n";
  out << "  <info face=\"" << face_ << "\" size=\"" << lineHeight_ * scale
      << "\" bold=\"0\" italic=\"0\" charset=\"\" unicode=\"1\" stretchH=\"100\" smooth=\"0\" aa=\"1\" "
         "padding=\"0,0,0,0\" "
         "spacing=\"1,1\" lspace=\"0\"/>\n";
  out << "  <common lineHeight=\"" << lineHeight_ * scale << "\" base=\"" << base_ * scale << "\" scaleW=\""
      << pageWidth_ * scale << "\" scaleH=\"" << pageHeight_ * scale << "\" pages=\"1\" packed=\"0\"/>\n";
  out << "  <pages>\n    <page id=\"0\" file=\"" << pageFile << "\"/>\n  </pages>\n";
  out << "  <chars count=\"" << glyphs_.size() << "\">\n";
  for (const auto& [code, g] : glyphs_)
    out << "    <char id=\"" << code << "\" x=\"" << g.x * scale << "\" y=\"" << g.y * scale << "\" width=\""
        << std::max(g.pixels.width(), 1) * scale << "\" height=\"" << std::max(g.pixels.height(), 1) * scale
        << "\" xoffset=\"" << g.xoffset * scale << "\" yoffset=\"" << g.yoffset * scale << "\" xadvance=\""
        << g.xadvance * scale << "\" page=\"0\" chnl=\"15\"/>\n";
  out << "  </chars>\n</font>\n";
  return out.str();
}

}  // namespace tools::content
