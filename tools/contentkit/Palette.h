#pragma once
// The game's one palette: at most 32 named colours, each drawn in pixel-art
// sources by one character; "." is always transparent.
// Owns its colour table; images refer to colours by their RGBA value.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tools::content {

class TextSource;

class Palette {
 public:
  static constexpr std::size_t kMaxColours = 32;
  static constexpr char kTransparent = '.';

  struct Colour {
    char symbol;
    std::string name;
    std::uint32_t rgb;  // 0xRRGGBB
  };

  // Parses "<char> <name> #RRGGBB" lines; throws ContentError on a repeated
  // character or name, a bad value, "." as a colour or more than 32 colours.
  static Palette parse(const TextSource& source);
  static Palette load(const std::string& path);

  const std::vector<Colour>& colours() const { return colours_; }
  const Colour* bySymbol(char symbol) const;
  const Colour* byName(const std::string& name) const;
  // The colour of a name, or a ContentError naming the file that asked for it.
  std::uint32_t rgbOf(const std::string& name, const std::string& askingFile) const;
  // Whether an RGBA pixel is a palette colour at full opacity or fully transparent.
  bool holdsPixel(std::uint32_t rgba) const;
  // The palette colour nearest to an RGB value (used for generated shading).
  const Colour& nearest(std::uint32_t rgb) const;

  // Relative luminance (0..1) and the contrast ratio of two colours, as used
  // for readability checks of text and outlines.
  static double luminance(std::uint32_t rgb);
  static double contrast(std::uint32_t a, std::uint32_t b);

 private:
  std::vector<Colour> colours_;
};

// RGBA packing shared by the image code: 0xRRGGBBAA.
constexpr std::uint32_t rgbaOf(std::uint32_t rgb, std::uint8_t alpha = 255) {
  return (rgb << 8) | alpha;
}
constexpr std::uint32_t rgbOfRgba(std::uint32_t rgba) {
  return rgba >> 8;
}
constexpr std::uint8_t alphaOf(std::uint32_t rgba) {
  return static_cast<std::uint8_t>(rgba & 0xFF);
}

}  // namespace tools::content
