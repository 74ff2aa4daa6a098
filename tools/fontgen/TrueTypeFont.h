#pragma once
// Rasterises ASCII 32–126 of a TrueType face at a pixel height into hard
// pixels of one colour (coverage above a threshold is ink), with offsets and
// advances that keep every glyph inside its advance and the line.

#include "FontSheet.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tools::content {

class TrueTypeFont {
 public:
  struct Settings {
    int pixelHeight = 16;  // the face's ascent-to-descent height in pixels
    int threshold = 128;   // coverage (0–255) from which a pixel is ink
    int gap = 1;           // free pixels kept after each glyph inside its advance
  };

  // faceData: the whole TTF file. Throws std::runtime_error on a bad face.
  static FontSheet rasterise(const std::string& faceName, const std::vector<unsigned char>& faceData,
                             const Settings& settings, std::uint32_t inkRgba);
};

}  // namespace tools::content
