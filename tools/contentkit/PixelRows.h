#pragma once
// Reads one block of pixel-art rows from a text source: `height` lines of
// exactly `width` palette characters ("." transparent).

#include "Image.h"
#include "TextSource.h"

#include <cstddef>

namespace tools::content {

class Palette;

class PixelRows {
 public:
  // Reads rows starting at lines()[index]; on return index is the line after
  // the block. Throws ContentError on a missing, ragged or unknown-character row.
  static Image read(const TextSource& source, std::size_t& index, int width, int height,
                    const Palette& palette, const std::string& what);
  // The next non-empty line at or after index (index moves to it); false at the end.
  static bool skipBlank(const TextSource& source, std::size_t& index);
};

}  // namespace tools::content
