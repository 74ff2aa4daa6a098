// artgen: turns pixel-art sources into the packaged images.
//   artgen sprite     <palette> <art.txt>   <out-dir> <scale folder>...
//   artgen tileset    <palette> <tiles.txt> <out-dir> <scale folder>...
//   artgen background <palette> <bg.json>   <out-dir> <scale folder>...
// Each run replaces <out-dir> as a whole: game/assets/graphics/<scale>/... for
// the packaged images, meta/<kind>-<id>.json for the sizes the data side needs.

#include "BackgroundArt.h"
#include "SpriteArt.h"
#include "contentkit/ContentError.h"
#include "contentkit/OutputFolder.h"
#include "contentkit/Palette.h"
#include "contentkit/TextSource.h"
#include "contentkit/TilesetSource.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iostream>
#include <sstream>

using namespace tools::content;

namespace {

// "1x", "2x", ...: the integer factor of an asset-scale folder.
int scaleFactor(const std::string& folder) {
  if (folder.size() < 2 || folder.back() != 'x')
    throw std::runtime_error("bad scale folder \"" + folder + "\"");
  int factor = 0;
  // Stops before the trailing x: "12x" gives 1, then 12. "1.5x" fails at the dot.
  for (std::size_t i = 0; i + 1 < folder.size(); ++i) {
    if (folder[i] < '0' || folder[i] > '9')
      throw std::runtime_error("only whole asset scales are generated, not \"" + folder + "\"");
    factor = factor * 10 + (folder[i] - '0');
  }
  // "0x" passes the digit test but would scale an image to nothing.
  if (factor < 1) throw std::runtime_error("bad scale folder \"" + folder + "\"");
  return factor;
}

// Binary mode hands the bytes to the parser unchanged, without line-end translation.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ContentError(path, "", "cannot read the file");
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Returns 2 for a wrong command line and 0 after a commit; other failures leave as exceptions.
// commit is the last step, so a run that throws while parsing or writing never reaches it.
int run(int argc, char** argv) {
  if (argc < 6) {
    std::cerr << "usage: artgen sprite|tileset|background <palette> <source> <out-dir> <scale folder>...\n";
    return 2;
  }
  std::string kind = argv[1];
  Palette palette = Palette::load(argv[2]);
  std::string sourcePath = argv[3];
  OutputFolder out(argv[4]);
  // The argument check above guarantees at least argv[5], so there is at least one scale folder.
  std::vector<std::string> scales(argv + 5, argv + argc);

  if (kind == "sprite") {
    SpriteArt art = SpriteArt::parse(TextSource::load(sourcePath), palette);
    // One image for each pair of scale and animation. Sprite 100 with folder "2x" writes its first
    // animation to game/assets/graphics/2x/sprite-100-0.png.
    for (const auto& folder : scales)
      for (const auto& anim : art.animations())
        art.strip(anim, scaleFactor(folder))
            .writePng(out.file("game/assets/graphics/" + folder + "/sprite-" + std::to_string(art.id()) +
                               "-" + std::to_string(anim.id) + ".png"));
    out.writeText("meta/sprite-" + std::to_string(art.id()) + ".json", art.describe());
  } else if (kind == "tileset") {
    TilesetSource set = TilesetSource::parse(TextSource::load(sourcePath), palette);
    // The sheet is composed once at scale 1, and each folder gets a scaled copy of it. The
    // metadata further down comes from the source and does not depend on the scales.
    Image sheet = set.sheet();
    for (const auto& folder : scales)
      sheet.scaled(scaleFactor(folder))
          .writePng(
              out.file("game/assets/graphics/" + folder + "/tileset-" + std::to_string(set.id()) + ".png"));
    nlohmann::ordered_json meta;
    meta["id"] = set.id();
    meta["tileWidth"] = set.tileWidth();
    meta["tileHeight"] = set.tileHeight();
    meta["across"] = set.across();
    meta["down"] = set.down();
    meta["tiles"] = nlohmann::ordered_json::array();
    for (const auto& t : set.tiles())
      meta["tiles"].push_back({{"id", t.id}, {"symbol", std::string(1, t.symbol)}, {"solid", t.solid}});
    out.writeText("meta/tileset-" + std::to_string(set.id()) + ".json", meta.dump(2) + "\n");
  } else if (kind == "background") {
    // The path goes along with the text because the parser names the file in its errors.
    BackgroundArt art = BackgroundArt::parse(sourcePath, readFile(sourcePath), palette);
    for (const auto& folder : scales)
      art.image()
          .scaled(scaleFactor(folder))
          .writePng(out.file("game/assets/graphics/" + folder + "/background-" + std::to_string(art.id()) +
                             "-0.png"));
    // Width and height are those of the unscaled image, whichever scale folders were asked for.
    nlohmann::ordered_json meta = {
        {"id", art.id()}, {"width", art.image().width()}, {"height", art.image().height()}};
    out.writeText("meta/background-" + std::to_string(art.id()) + ".json", meta.dump(2) + "\n");
  } else {
    // Leaves before commit, as the argument check does.
    std::cerr << "artgen: unknown kind \"" << kind << "\"\n";
    return 2;
  }
  out.commit();
  return 0;
}

}  // namespace

// Exceptions derived from std::exception become one line on the error stream and exit code 1,
// which a calling script can tell from the usage code 2.
int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
}
