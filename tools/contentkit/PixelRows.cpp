/*
 * Both functions use the caller's index as a cursor into the source's lines: skipBlank moves it to
 * the next block, and read consumes one line per pixel row. Each character is looked up in the
 * palette and stored as an opaque pixel.
 */
#include "PixelRows.h"

#include "ContentError.h"
#include "Palette.h"

namespace tools::content {

bool PixelRows::skipBlank(const TextSource& source, std::size_t& index) {
  const auto& lines = source.lines();
  while (index < lines.size() && lines[index].text.empty()) ++index;
  return index < lines.size();
}

Image PixelRows::read(const TextSource& source, std::size_t& index, int width, int height,
                      const Palette& palette, const std::string& what) {
  const auto& lines = source.lines();
  Image image(width, height);
  // Stands in as the error position when the source ends inside the block.
  int lastLine = lines.empty() ? 0 : lines.back().number;
  for (int y = 0; y < height; ++y, ++index) {
    // An empty line ends the block early: ten rows and a blank where 16 are due report "found 10"
    // at the blank line.
    if (index >= lines.size() || lines[index].text.empty())
      throw ContentError(source.name(), index < lines.size() ? lines[index].number : lastLine,
                         what + ": expected " + std::to_string(height) + " rows, found " + std::to_string(y));
    const auto& line = lines[index];
    if (static_cast<int>(line.text.size()) != width)
      throw ContentError(source.name(), line.number,
                         what + ": ragged row of " + std::to_string(line.text.size()) + " pixels, expected " +
                             std::to_string(width));
    for (int x = 0; x < width; ++x) {
      char c = line.text[static_cast<std::size_t>(x)];
      // Nothing is written here, so the pixel keeps the value the new image started with.
      if (c == Palette::kTransparent) continue;
      const Palette::Colour* colour = palette.bySymbol(c);
      if (!colour)
        throw ContentError(source.name(), line.number,
                           what + std::string(": unknown palette character \"") + c + "\"");
      image.set(x, y, rgbaOf(colour->rgb));
    }
  }
  return image;
}

}  // namespace tools::content
