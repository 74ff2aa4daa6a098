// fontgen: builds one bitmap font (XML description + page image) from its
// description in content/fonts/.
//   fontgen <palette> <font.json> <out-dir> <faces-dir> <scale folder>...
// {"id": 41, "face": "DejaVuSans-Bold.ttf", "pixelHeight": 14, "threshold": 128, "colour": "ink"}
// {"id": 50, "pixel": "pixel-small.txt", "colour": "light"}
// {"id": "default", "pixel": "pixel-small.txt", "colour": "light"}  -> the unscaled default font
// Writes game/assets/graphics/<scale>/font-<id>.fnt/.png (or
// game/assets/graphics/default-font.fnt/.png) and meta/font-<id>.json.

#include "PixelFont.h"
#include "TrueTypeFont.h"
#include "contentkit/ContentError.h"
#include "contentkit/OutputFolder.h"
#include "contentkit/Palette.h"
#include "contentkit/TextSource.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <sstream>

using namespace tools::content;
namespace fs = std::filesystem;

namespace {

// Accepts only the exact form "<n>x" with n of at least 1. stoi stops at the first non-digit, so
// the number is printed again and compared: "2x" gives 2, while "1.5x" parses as 1 and fails
// because "1x" differs, as does "02x".
int scaleFactor(const std::string& folder) {
  if (folder.size() < 2 || folder.back() != 'x')
    throw std::runtime_error("bad scale folder \"" + folder + "\"");
  int factor = std::stoi(folder.substr(0, folder.size() - 1));
  if (factor < 1 || std::to_string(factor) + "x" != folder)
    throw std::runtime_error("only whole asset scales are generated, not \"" + folder + "\"");
  return factor;
}

// Checks the description key by key, builds one unscaled sheet from either source, then writes a
// page and a description per scale and one metadata file. Returns 2 for wrong usage and 0 on
// success; every other failure leaves as an exception for main to report.
int run(int argc, char** argv) {
  if (argc < 6) {
    std::cerr << "usage: fontgen <palette> <font.json> <out-dir> <faces-dir> <scale folder>...\n";
    return 2;
  }
  Palette palette = Palette::load(argv[1]);
  const std::string file = argv[2];
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ContentError(file, "", "cannot read the file");
  nlohmann::json d;
  try {
    d = nlohmann::json::parse(in);
  } catch (const nlohmann::json::parse_error& e) {
    throw ContentError(file, "byte " + std::to_string(e.byte), "malformed JSON");
  }
  if (!d.is_object()) throw ContentError(file, "/", "expected an object");
  const std::set<std::string> known{"id", "face", "pixel", "pixelHeight", "threshold", "gap", "colour"};
  // A misspelt optional key would otherwise go unnoticed and its default be used.
  for (const auto& [key, value] : d.items())
    if (!known.count(key)) throw ContentError(file, "/" + key, "unknown key \"" + key + "\"");
  // contains() has to come first, since operator[] on a non-const object would insert a null entry
  // for a missing key.
  if (!d.contains("id") || !(d["id"].is_number_integer() || d["id"] == "default"))
    throw ContentError(file, "/id", "expected a resource ID or \"default\"");
  // The check above lets through no string but "default", so the type alone decides.
  bool isDefault = d["id"].is_string();
  std::string id = isDefault ? "default" : std::to_string(d["id"].get<int>());
  if (!d.contains("colour") || !d["colour"].is_string())
    throw ContentError(file, "/colour", "expected a palette colour name");
  // Points to the palette's entry and is used again for the metadata, so palette must live until
  // the end of run.
  const auto* colour = palette.byName(d["colour"].get<std::string>());
  if (!colour)
    throw ContentError(file, "/colour", "no palette colour \"" + d["colour"].get<std::string>() + "\"");
  std::uint32_t ink = rgbaOf(colour->rgb);

  // Placeholder only; each branch below replaces it.
  FontSheet sheet("", 1, 1);
  // The two are equal when both keys are given or neither is.
  if (d.contains("pixel") == d.contains("face"))
    throw ContentError(file, "", "give exactly one of \"pixel\" and \"face\"");
  if (d.contains("pixel")) {
    if (!d["pixel"].is_string()) throw ContentError(file, "/pixel", "expected a file name");
    std::string name = d["pixel"].get<std::string>();
    if (name.find('/') != std::string::npos || name.find("..") != std::string::npos)
      throw ContentError(file, "/pixel", "the pixel font lies beside its description");
    sheet = PixelFont::parse(TextSource::load((fs::path(file).parent_path() / name).string()), ink);
  } else {
    if (!d["face"].is_string()) throw ContentError(file, "/face", "expected a face file name");
    std::string face = d["face"].get<std::string>();
    if (face.find('/') != std::string::npos || face.find("..") != std::string::npos)
      throw ContentError(file, "/face", "a face is named by its file name in the font folder");
    fs::path facePath = fs::path(argv[4]) / face;
    std::ifstream faceIn(facePath, std::ios::binary);
    if (!faceIn)
      throw ContentError(file, "/face",
                         "no TrueType face \"" + face + "\" in " + std::string(argv[4]) +
                             ": install the package fonts-dejavu-core (tools/setup-deps installs it)");
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(faceIn)),
                                    std::istreambuf_iterator<char>());
    TrueTypeFont::Settings s;
    // Returns the fallback for a missing key, otherwise the value if it is an integer within low
    // to high. The type is tested before get<int>(), so a string or 14.0 is reported under its own
    // key.
    auto intKey = [&](const char* key, int fallback, int low, int high) {
      if (!d.contains(key)) return fallback;
      if (!d[key].is_number_integer() || d[key].get<int>() < low || d[key].get<int>() > high)
        throw ContentError(
            file, std::string("/") + key,
            "expected a whole number from " + std::to_string(low) + " to " + std::to_string(high));
      return d[key].get<int>();
    };
    s.pixelHeight = intKey("pixelHeight", 16, 4, 128);
    // Starts at 1 because a threshold of 0 would count every pixel of the bitmap as ink.
    s.threshold = intKey("threshold", 128, 1, 255);
    s.gap = intKey("gap", 1, 0, 8);
    sheet = TrueTypeFont::rasterise(face, data, s, ink);
  }

  OutputFolder out(argv[3]);
  std::vector<std::string> scales(argv + 5, argv + argc);
  // This replaces the folders from the command line, though the usage check still asks for at
  // least one.
  if (isDefault) scales = {"1x"};  // the default font has one unscaled copy
  for (const auto& folder : scales) {
    // The sheet stays unscaled; the factor is applied only as each page and description is
    // produced, so one sheet serves all scales.
    int factor = scaleFactor(folder);
    std::string stem =
        isDefault ? "game/assets/graphics/default-font" : "game/assets/graphics/" + folder + "/font-" + id;
    std::string pageName = isDefault ? "default-font.png" : "font-" + id + ".png";
    sheet.pack(256, factor).writePng(out.file(stem + ".png"));
    out.writeText(stem + ".fnt", sheet.description(pageName, factor));
  }
  nlohmann::ordered_json meta;
  // The ID is stored as a string even when the description gives a number: 41 becomes "41".
  meta["id"] = id;
  meta["lineHeight"] = sheet.lineHeight();
  meta["colour"] = colour->name;
  meta["advances"] = nlohmann::ordered_json::object();
  // Advances are in unscaled pixels, keyed by the character itself. A code above 127 would make a
  // lone byte that is not valid UTF-8, and dump() throws on that.
  for (const auto& [code, g] : sheet.glyphs())
    meta["advances"][std::string(1, static_cast<char>(code))] = g.xadvance;
  out.writeText("meta/font-" + id + ".json", meta.dump(1) + "\n");
  // Comes last, so an exception in any earlier step means commit is not reached.
  out.commit();
  return 0;
}

}  // namespace

// Exit status 1 covers every std::exception, including those stoi throws for a scale folder
// without a number.
int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
}
