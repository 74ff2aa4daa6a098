// scnc: compiles a scene's tile grid into its tile file and traces the
// collision outlines of its ground layer.
//   scnc compile <palette> <tileset.txt> <scene.tiles> <scene ID> <out-dir>
//       writes <out-dir>/game/assets/data/scene-<ID>.scn and
//       <out-dir>/meta/scene-<ID>-tiles.json (grid size, layer IDs, wireframes)
//   scnc text <file.scn> <depth>     prints the text form
//   scnc binary <file.txt> <out.scn> writes a file from the text form

#include "ScnFile.h"
#include "TileGrid.h"
#include "WireframeTracer.h"
#include "contentkit/ContentError.h"
#include "contentkit/OutputFolder.h"
#include "contentkit/Palette.h"
#include "contentkit/TextSource.h"
#include "contentkit/TilesetSource.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

using namespace tools::content;

namespace {

// Binary mode and stream buffer iterators take every byte as it is, with no whitespace skipped or
// line ends changed.
std::vector<std::uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + ": cannot read the file");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Chooses the mode by its name and exact argument count; anything else falls through to the usage
// text and status 2. Failures inside a mode leave as exceptions for main.
int run(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "compile" && argc == 7) {
    Palette palette = Palette::load(argv[2]);
    TilesetSource tileset = TilesetSource::parse(TextSource::load(argv[3]), palette);
    TileGrid grid = TileGrid::parse(TextSource::load(argv[4]), tileset);
    std::string id = argv[5];
    OutputFolder out(argv[6]);
    // The scene ID is used as text in both file names and is not parsed as a number.
    out.writeBytes("game/assets/data/scene-" + id + ".scn",
                   ScnFile::encode(ScnFile::fromGrid(grid, tileset.id())));
    nlohmann::ordered_json meta;
    meta["columns"] = grid.columns();
    meta["rows"] = grid.rows();
    meta["tileWidth"] = tileset.tileWidth();
    meta["tileHeight"] = tileset.tileHeight();
    meta["layers"] = nlohmann::ordered_json::array();
    // Lists every layer, empty ones too, in the order of the blocks in the tile file. Its length
    // is therefore the depth that the text mode needs for this file.
    for (const auto& l : grid.layers()) meta["layers"].push_back(l.id);
    meta["collisionLayer"] = grid.collisionLayer();
    meta["wireframes"] = nlohmann::ordered_json::array();
    // Without a collision layer solidCells returns an empty vector, which trace would reject
    // because its size does not match the grid.
    if (grid.collisionLayer() >= 0) {
      for (const auto& loop : WireframeTracer::trace(grid.solidCells(tileset), grid.columns(), grid.rows(),
                                                     tileset.tileWidth(), tileset.tileHeight())) {
        nlohmann::ordered_json points = nlohmann::ordered_json::array();
        // Each point becomes a two-element array, while the key and value pairs below become an
        // object. A lone solid cell at column 2, row 3 with 16×16 tiles gives x 32, y 48 and the
        // points [0,0], [16,0], [16,16], [0,16].
        for (const auto& p : loop.points) points.push_back({p.x, p.y});
        meta["wireframes"].push_back({{"x", loop.position.x}, {"y", loop.position.y}, {"points", points}});
      }
    }
    out.writeText("meta/scene-" + id + "-tiles.json", meta.dump(1) + "\n");
    // Called only after both files have been handed over, so a failure before this point skips it.
    out.commit();
    return 0;
  }
  if (mode == "text" && argc == 4) {
    // Only the file name without its folder appears in messages about truncated data.
    std::string name = std::filesystem::path(argv[2]).filename().string();
    std::cout << ScnFile::toText(ScnFile::decode(readBytes(argv[2]), std::stoi(argv[3]), name));
    return 0;
  }
  if (mode == "binary" && argc == 4) {
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) throw std::runtime_error(std::string(argv[2]) + ": cannot read the file");
    std::ostringstream text;
    text << in.rdbuf();
    // The text is parsed and encoded in full before the output is opened, because opening
    // truncates it; a syntax error thus leaves an existing file as it was.
    auto bytes = ScnFile::encode(ScnFile::fromText(text.str(), argv[2]));
    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error(std::string(argv[3]) + ": cannot write");
    return 0;
  }
  std::cerr << "usage: scnc compile <palette> <tileset.txt> <scene.tiles> <scene ID> <out-dir>\n"
               "       scnc text <file.scn> <depth>\n"
               "       scnc binary <file.txt> <out.scn>\n";
  return 2;
}

}  // namespace

// Returns the status of run, or 1 after printing the message of a std::exception, such as the one
// stoi throws for a depth that is not a number.
int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
}
