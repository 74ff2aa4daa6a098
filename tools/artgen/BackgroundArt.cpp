/*
 * Turns a JSON description of a background into a finished image, using colours named in a
 * palette. The parse function checks each section just before drawing it, and a bad value ends the
 * run with a ContentError that carries the file and the place in the document. Layers are painted
 * straight over one another, so their order matters: stars, then the sun, then the ridges in list
 * order. Stars and sun are optional, but at least one ridge is required. The same input gives the
 * same star positions because they come from a seeded generator.
 */
#include "BackgroundArt.h"

#include "contentkit/ContentError.h"
#include "contentkit/Palette.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <optional>
#include <cstdint>
#include <numbers>
#include <set>

namespace tools::content {

namespace {

using Json = nlohmann::json;

// Checked access to the JSON values, with errors that point at the offending key. It keeps
// references to the file name and the palette, so both must outlive it.
class Reader {
 public:
  Reader(const std::string& file, const Palette& palette) : file_(file), palette_(palette) {}

  // Refuses keys outside the allowed list, so a misspelt optional key fails instead of being
  // silently ignored. Missing keys are left to the getters. Call it before them, since it also
  // makes sure that the value is an object.
  void keys(const Json& object, const std::string& pointer,
            std::initializer_list<const char*> allowed) const {
    if (!object.is_object()) throw ContentError(file_, pointer.empty() ? "/" : pointer, "expected an object");
    std::set<std::string> names(allowed.begin(), allowed.end());
    for (const auto& [key, value] : object.items())
      if (!names.count(key)) throw ContentError(file_, pointer + "/" + key, "unknown key \"" + key + "\"");
  }
  // The fallback covers only an absent key; a value of the wrong type is an error even when there
  // is a fallback.
  double number(const Json& object, const std::string& pointer, const char* key,
                std::optional<double> fallback = {}) const {
    if (!object.contains(key)) {
      if (fallback) return *fallback;
      throw ContentError(file_, pointer + "/" + key, "missing");
    }
    const Json& v = object.at(key);
    if (!v.is_number()) throw ContentError(file_, pointer + "/" + key, "expected a number");
    return v.get<double>();
  }
  int integer(const Json& object, const std::string& pointer, const char* key,
              std::optional<int> fallback = {}) const {
    if (!object.contains(key) && fallback) return *fallback;
    double v = number(object, pointer, key);
    // Accepts a number by value, not by notation: 3.0 passes as 3, while 3.5 is refused.
    if (v != std::floor(v)) throw ContentError(file_, pointer + "/" + key, "expected a whole number");
    return static_cast<int>(v);
  }
  std::uint32_t colour(const Json& object, const std::string& pointer, const char* key) const {
    if (!object.contains(key) || !object.at(key).is_string())
      throw ContentError(file_, pointer + "/" + key, "expected a palette colour name");
    const auto* c = palette_.byName(object.at(key).get<std::string>());
    if (!c)
      throw ContentError(file_, pointer + "/" + key,
                         "no palette colour \"" + object.at(key).get<std::string>() + "\"");
    return rgbaOf(c->rgb);
  }
  const std::string& file() const { return file_; }

 private:
  const std::string& file_;
  const Palette& palette_;
};

// A small fixed generator so the stars land in the same place on every build.
std::uint32_t nextRandom(std::uint32_t& state) {
  // The state is changed in place, so the result depends on how many draws came before. A state of
  // 0 would stay 0 for good, so the caller has to start from something else.
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

}  // namespace

BackgroundArt BackgroundArt::parse(const std::string& file, const std::string& text, const Palette& palette) {
  Json doc;
  try {
    doc = Json::parse(text);
  } catch (const Json::parse_error& e) {
    // Nothing has been parsed yet, so the error gives the byte offset in place of a path.
    throw ContentError(file, "byte " + std::to_string(e.byte), "malformed JSON");
  }
  Reader r(file, palette);
  r.keys(doc, "", {"id", "width", "height", "stars", "sun", "ridges"});
  BackgroundArt art;
  art.id_ = r.integer(doc, "", "id");
  int width = r.integer(doc, "", "width");
  int height = r.integer(doc, "", "height");
  if (width <= 0 || height <= 0 || width % 2 || height % 2)
    throw ContentError(file, "/width", "image sizes must be even and positive");
  art.image_ = Image(width, height);
  // A reference into the result, so that the drawing below lands in the image that is returned.
  Image& img = art.image_;

  if (doc.contains("stars")) {
    const Json& s = doc["stars"];
    r.keys(s, "/stars", {"colour", "dim", "count", "seed", "top", "bottom"});
    std::uint32_t bright = r.colour(s, "/stars", "colour");
    std::uint32_t dim = s.contains("dim") ? r.colour(s, "/stars", "dim") : bright;
    int count = r.integer(s, "/stars", "count");
    // The multiplication wraps at 32 bits and spreads neighbouring seeds far apart. Adding 1 turns
    // seed 0 into state 1, since the generator can't leave 0.
    std::uint32_t state = static_cast<std::uint32_t>(r.integer(s, "/stars", "seed")) * 2654435761u + 1u;
    int top = r.integer(s, "/stars", "top", 0);
    int bottom = r.integer(s, "/stars", "bottom", height);
    // The height of the band is used as a divisor below, so it must be at least 1.
    if (bottom <= top) throw ContentError(file, "/stars/bottom", "must lie below top");
    for (int k = 0; k < count; ++k) {
      // Each star takes three draws in the order x, y, size. Adding, dropping or swapping a draw
      // would move the stars that follow.
      int x = static_cast<int>(nextRandom(state) % static_cast<std::uint32_t>(width));
      int y = top + static_cast<int>(nextRandom(state) % static_cast<std::uint32_t>(bottom - top));
      // About one star in five is big: a bright centre with four dim neighbours. At x = 0 the left
      // neighbour falls at -1, so plot is handed points off the image.
      bool big = nextRandom(state) % 5 == 0;
      img.plot(x, y, big ? bright : dim);
      if (big) {
        img.plot(x - 1, y, dim);
        img.plot(x + 1, y, dim);
        img.plot(x, y - 1, dim);
        img.plot(x, y + 1, dim);
      }
    }
  }
  if (doc.contains("sun")) {
    const Json& s = doc["sun"];
    r.keys(s, "/sun", {"colour", "rim", "x", "y", "radius"});
    std::uint32_t c = r.colour(s, "/sun", "colour");
    std::uint32_t rim = s.contains("rim") ? r.colour(s, "/sun", "rim") : c;
    double cx = r.number(s, "/sun", "x"), cy = r.number(s, "/sun", "y"), rad = r.number(s, "/sun", "radius");
    if (rad <= 0) throw ContentError(file, "/sun/radius", "must be positive");
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        // Distance is measured from the pixel's centre. With the sun at x = 10, columns 9 and 10
        // are both 0.5 away, which keeps the disc symmetric.
        double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
        // The rim is the outer 1.5 pixels: with radius 20, distances above 18.5 and up to 20 get
        // the rim colour. A radius below 1.5 leaves only rim.
        if (d <= rad) img.set(x, y, d > rad - 1.5 ? rim : c);
      }
  }
  if (!doc.contains("ridges") || !doc["ridges"].is_array() || doc["ridges"].empty())
    throw ContentError(file, "/ridges", "expected a list of at least one ridge");
  // Later ridges cover earlier ones, so the list runs from the farthest to the nearest.
  for (std::size_t k = 0; k < doc["ridges"].size(); ++k) {
    std::string p = "/ridges/" + std::to_string(k);
    const Json& ridge = doc["ridges"][k];
    r.keys(ridge, p, {"colour", "crest", "base", "waves"});
    std::uint32_t fill = r.colour(ridge, p, "colour");
    std::optional<std::uint32_t> crest;
    if (ridge.contains("crest")) crest = r.colour(ridge, p, "crest");
    double base = r.number(ridge, p, "base");
    std::vector<std::array<double, 3>> waves;
    if (ridge.contains("waves")) {
      if (!ridge["waves"].is_array()) throw ContentError(file, p + "/waves", "expected a list");
      for (std::size_t q = 0; q < ridge["waves"].size(); ++q) {
        std::string wp = p + "/waves/" + std::to_string(q);
        const Json& wave = ridge["waves"][q];
        r.keys(wave, wp, {"amplitude", "period", "phase"});
        int period = r.integer(wave, wp, "period");
        // A whole number of waves must fit the width so that the right edge meets the left without
        // a step. At width 640 a period of 160 gives four waves, while 150 is refused.
        if (period <= 0 || width % period)
          throw ContentError(file, wp + "/period",
                             "the period must divide the width " + std::to_string(width));
        waves.push_back(
            {r.number(wave, wp, "amplitude"), static_cast<double>(period), r.number(wave, wp, "phase", 0.0)});
      }
    }
    for (int x = 0; x < width; ++x) {
      double y = base;
      // The phase counts whole turns, so 0.25 starts a wave at its full amplitude. As y grows
      // downwards, a positive value lowers the ridge: base 100, amplitude 8, period 160 and phase
      // 0 give 108 at x = 40.
      for (const auto& wv : waves) y += wv[0] * std::sin(2 * std::numbers::pi * (x / wv[1] + wv[2]));
      int top = static_cast<int>(std::floor(y + 0.5));
      // A ridge that starts above the image is filled from row 0, and one that starts below it
      // draws nothing in this column.
      for (int yy = std::max(top, 0); yy < height; ++yy) img.set(x, yy, fill);
      // Drawn after the fill, which would otherwise cover it. It uses the unclamped top, so a
      // ridge reaching above the image gets no false crest along row 0.
      if (crest && top >= 0 && top < height) img.set(x, top, *crest);
    }
  }
  return art;
}

}  // namespace tools::content
