/*
 * Turns palette lines into a table of symbol, name and 24-bit colour and answers lookups on it by
 * linear search. parse runs the same lookups on the half-built table to reject duplicates, so a
 * parsed palette has at least one colour and no repeated symbol or name. luminance and contrast
 * work on plain colour values and need no table.
 */
#include "Palette.h"

#include "ContentError.h"
#include "TextSource.h"

#include <cmath>
#include <limits>

namespace tools::content {

Palette Palette::parse(const TextSource& source) {
  Palette palette;
  for (const auto& line : source.lines()) {
    auto words = TextSource::words(line.text);
    if (words.empty()) continue;
    // The lengths are checked first so that the indexing below stays in range; seven characters
    // are "#" plus six digits.
    if (words.size() != 3 || words[0].size() != 1 || words[2].size() != 7 || words[2][0] != '#')
      throw ContentError(source.name(), line.number, "expected \"<character> <name> #RRGGBB\"");
    char symbol = words[0][0];
    if (symbol == kTransparent || symbol == '#')
      throw ContentError(source.name(), line.number,
                         "\".\" (transparency) and \"#\" (comments) cannot be colours");
    if (palette.bySymbol(symbol))
      throw ContentError(source.name(), line.number, std::string("character \"") + symbol + "\" used twice");
    if (palette.byName(words[1]))
      throw ContentError(source.name(), line.number, "colour name \"" + words[1] + "\" used twice");
    // Each digit moves the sum up one hex place: "#1A2B3C" gives 0x1, then 0x1A, and ends at
    // 0x1A2B3C.
    std::uint32_t rgb = 0;
    for (std::size_t i = 1; i < 7; ++i) {
      char c = words[2][i];
      int digit = (c >= '0' && c <= '9')   ? c - '0'
                  : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                  : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                           : -1;
      if (digit < 0) throw ContentError(source.name(), line.number, "\"" + words[2] + "\" is not a colour");
      rgb = rgb * 16 + static_cast<std::uint32_t>(digit);
    }
    // Tested before the insertion, so the 32nd colour is accepted and the 33rd throws.
    if (palette.colours_.size() == kMaxColours)
      throw ContentError(source.name(), line.number, "more than 32 colours");
    palette.colours_.push_back({symbol, words[1], rgb});
  }
  if (palette.colours_.empty()) throw ContentError(source.name(), "", "the palette has no colours");
  return palette;
}

Palette Palette::load(const std::string& path) {
  return parse(TextSource::load(path));
}

// The pointer leads into colours_, so it must not outlive the palette.
const Palette::Colour* Palette::bySymbol(char symbol) const {
  for (const auto& c : colours_)
    if (c.symbol == symbol) return &c;
  return nullptr;
}

const Palette::Colour* Palette::byName(const std::string& name) const {
  for (const auto& c : colours_)
    if (c.name == name) return &c;
  return nullptr;
}

std::uint32_t Palette::rgbOf(const std::string& name, const std::string& askingFile) const {
  const Colour* c = byName(name);
  if (!c) throw ContentError(askingFile, "", "no palette colour named \"" + name + "\"");
  return c->rgb;
}

// With alpha 0 the colour bits are ignored. Partial alpha such as 128 fails even when the RGB part
// is in the palette.
bool Palette::holdsPixel(std::uint32_t rgba) const {
  if (alphaOf(rgba) == 0) return true;
  if (alphaOf(rgba) != 255) return false;
  for (const auto& c : colours_)
    if (c.rgb == rgbOfRgba(rgba)) return true;
  return false;
}

// Compares squared RGB distances, at most 3 * 255 * 255 = 195075. The strict comparison keeps the
// earlier colour on a tie. The table must not be empty, which parse ensures.
const Palette::Colour& Palette::nearest(std::uint32_t rgb) const {
  const Colour* best = &colours_.front();
  long bestDistance = std::numeric_limits<long>::max();
  for (const auto& c : colours_) {
    long dr = static_cast<long>((c.rgb >> 16) & 0xFF) - static_cast<long>((rgb >> 16) & 0xFF);
    long dg = static_cast<long>((c.rgb >> 8) & 0xFF) - static_cast<long>((rgb >> 8) & 0xFF);
    long db = static_cast<long>(c.rgb & 0xFF) - static_cast<long>(rgb & 0xFF);
    long d = dr * dr + dg * dg + db * db;
    if (d < bestDistance) {
      bestDistance = d;
      best = &c;
    }
  }
  return *best;
}

double Palette::luminance(std::uint32_t rgb) {
  // Masks to the low eight bits, so callers can pass a shifted colour without clearing the higher
  // channels.
  auto channel = [](std::uint32_t v) {
    double c = static_cast<double>(v & 0xFF) / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(rgb >> 16) + 0.7152 * channel(rgb >> 8) + 0.0722 * channel(rgb);
}

// The lighter colour goes on top, so argument order does not matter: black and white give 1.05 /
// 0.05 = 21, equal colours give 1.
double Palette::contrast(std::uint32_t a, std::uint32_t b) {
  double la = luminance(a), lb = luminance(b);
  if (la < lb) std::swap(la, lb);
  return (la + 0.05) / (lb + 0.05);
}

}  // namespace tools::content
