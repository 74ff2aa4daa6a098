/*
 * Turns the printable ASCII characters of one outline font into a FontSheet of hard-edged glyph
 * images. The data is checked first; then each code is rendered to a coverage bitmap, cut at the
 * threshold, trimmed to its ink and placed relative to the baseline. Glyphs are collected before
 * the sheet is made, because its constructor takes the line height and that is known only after
 * the last glyph.
 */
#include "TrueTypeFont.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tools::content {

namespace {

// Reads four bytes as a big-endian number, the byte order of TrueType files. The caller must make
// sure that at + 3 lies inside d.
std::uint32_t be32(const std::vector<unsigned char>& d, std::size_t at) {
  return (std::uint32_t(d[at]) << 24) | (std::uint32_t(d[at + 1]) << 16) | (std::uint32_t(d[at + 2]) << 8) |
         d[at + 3];
}

// The rasteriser trusts the table directory, so a face is only handed to it
// when its header, directory and the tables it reads all lie inside the data.
bool plausibleFace(const std::vector<unsigned char>& d) {
  if (d.size() < 12) return false;
  std::uint32_t version = be32(d, 0);
  if (version != 0x00010000u && version != 0x74727565u) return false;  // TrueType outlines only
  std::size_t tables = (std::size_t(d[4]) << 8) | d[5];
  if (12 + tables * 16 > d.size()) return false;
  int found = 0;
  for (std::size_t t = 0; t < tables; ++t) {
    std::size_t entry = 12 + t * 16;
    // The sum is taken in 64 bits: 0xFFFFFFFF + 1 would wrap to 0 in 32 bits and pass the check.
    std::uint64_t offset = be32(d, entry + 8), length = be32(d, entry + 12);
    if (offset + length > d.size()) return false;
    std::string tag(reinterpret_cast<const char*>(&d[entry]), 4);
    for (const char* need : {"cmap", "head", "hhea", "hmtx", "loca", "glyf", "maxp"})
      if (tag == need) ++found;
  }
  return found == 7;
}

}  // namespace

FontSheet TrueTypeFont::rasterise(const std::string& faceName, const std::vector<unsigned char>& faceData,
                                  const Settings& settings, std::uint32_t inkRgba) {
  stbtt_fontinfo info;
  if (!plausibleFace(faceData) ||
      !stbtt_InitFont(&info, faceData.data(), stbtt_GetFontOffsetForIndex(faceData.data(), 0)))
    throw std::runtime_error(faceName + ": not a usable TrueType face");
  float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(settings.pixelHeight));
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
  int base = static_cast<int>(std::lround(ascent * scale));

  struct Raster {
    int code;
    FontSheet::Glyph glyph;
  };
  std::vector<Raster> rasters;
  int lineHeight = settings.pixelHeight;
  for (int code = 32; code <= 126; ++code) {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&info, code, &advance, &bearing);
    int w = 0, h = 0, ox = 0, oy = 0;
    unsigned char* bitmap = stbtt_GetCodepointBitmap(&info, scale, scale, code, &w, &h, &ox, &oy);
    // Trim rows and columns left empty by the threshold, so boxes are tight.
    int minX = w, minY = h, maxX = -1, maxY = -1;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (bitmap[y * w + x] >= settings.threshold) {
          minX = std::min(minX, x);
          maxX = std::max(maxX, x);
          minY = std::min(minY, y);
          maxY = std::max(maxY, y);
        }
    FontSheet::Glyph g;
    // maxX is still -1 when no pixel reached the threshold, as for the space.
    if (maxX >= 0) {
      g.pixels = Image(maxX - minX + 1, maxY - minY + 1);
      for (int y = minY; y <= maxY; ++y)
        for (int x = minX; x <= maxX; ++x)
          if (bitmap[y * w + x] >= settings.threshold) g.pixels.set(x - minX, y - minY, inkRgba);
      // ox and oy place the bitmap relative to the pen and the baseline, with oy negative above
      // it. With base 13, oy -10 and minY 1 the ink starts at row 4. Ink that would start left of
      // the pen or above the line is moved to 0.
      g.xoffset = std::max(0, ox + minX);
      g.yoffset = std::max(0, base + oy + minY);
    }
    stbtt_FreeBitmap(bitmap, nullptr);
    int natural = static_cast<int>(std::lround(advance * scale));
    // The font's own advance is widened when the ink needs more: natural 7, offset 1, width 7 and
    // gap 1 give 9.
    g.xadvance = std::max({natural, g.xoffset + g.pixels.width() + settings.gap, 1});
    if (g.pixels.empty()) g.pixels = Image(std::min(g.xadvance, 1), 1);  // blank glyphs still own a 1×1 cell
    lineHeight = std::max(lineHeight, g.yoffset + g.pixels.height());
    rasters.push_back({code, std::move(g)});
  }
  // Keeps the line height even: 17 becomes 18.
  lineHeight += lineHeight % 2;
  FontSheet sheet(faceName, lineHeight, base);
  for (auto& r : rasters) sheet.add(r.code, std::move(r.glyph));
  return sheet;
}

}  // namespace tools::content
