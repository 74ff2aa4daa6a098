#pragma once
// The scene tile file: one block per interactive layer (layer ID, a reserved
// 0, then 8-byte runs of autotile index, tileset ID, tile ID and run length),
// preceded by the byte length of every block; all integers big-endian.
// Encodes a TileGrid, decodes a file back into cells, and prints and parses
// the text form used to inspect and round-trip files. Works on values.

#include <cstdint>
#include <string>
#include <vector>

namespace tools::content {

class TileGrid;

class ScnFile {
 public:
  struct Run {
    std::int16_t autotile;
    std::int16_t tileset;
    std::int16_t tile;
    std::int16_t length;
    bool operator==(const Run&) const = default;
  };
  struct Block {
    std::int32_t layerID;
    std::int32_t reserved;
    std::vector<Run> runs;
    bool operator==(const Block&) const = default;
  };

  static constexpr int kMaxRun = 32767;

  // Runs of identical cells in row-major order, split at 32767; empty cells
  // as tileset −1, tile −1; autotile index 0. An empty layer gets no runs.
  static std::vector<Block> fromGrid(const TileGrid& grid, int tilesetID);
  static std::vector<std::uint8_t> encode(const std::vector<Block>& blocks);
  // Reads `depth` blocks. A short file throws std::runtime_error
  // "<name>: block i: truncated at byte k"; nothing past the end is read.
  static std::vector<Block> decode(const std::vector<std::uint8_t>& bytes, int depth,
                                   const std::string& name);

  // One line per block ("layer <id> reserved <r>") and one per run
  // ("run <autotile> <tileset> <tile> <length>").
  static std::string toText(const std::vector<Block>& blocks);
  static std::vector<Block> fromText(const std::string& text, const std::string& name);
};

}  // namespace tools::content
