/*
 * Converts scene layers between grid cells, blocks of runs, big-endian bytes and inspection text.
 * Blocks are the form in the middle: fromGrid, decode and fromText produce them, encode and toText
 * consume them. The byte form holds no block count, so decode has to be told the depth. Malformed
 * bytes or text end in a std::runtime_error that names the block or line.
 */
#include "ScnFile.h"

#include "TileGrid.h"

#include <sstream>
#include <stdexcept>

namespace tools::content {

// Blocks follow the order of the grid's layers. The cells 4 4 4 -1 -1 become two runs: tile 4 with
// length 3, then tileset -1, tile -1 with length 2.
std::vector<ScnFile::Block> ScnFile::fromGrid(const TileGrid& grid, int tilesetID) {
  std::vector<Block> blocks;
  for (const auto& layer : grid.layers()) {
    Block block{layer.id, 0, {}};
    if (!layer.empty) {
      std::size_t k = 0;
      while (k < layer.cells.size()) {
        int tile = layer.cells[k];
        // end starts at k, whose cell equals tile, so each run has at least one cell and the outer
        // loop always advances. 40000 equal cells give runs of 32767 and 7233, as a length must
        // fit 16 signed bits.
        std::size_t end = k;
        while (end < layer.cells.size() && layer.cells[end] == tile && end - k < kMaxRun) ++end;
        block.runs.push_back({0, static_cast<std::int16_t>(tile < 0 ? -1 : tilesetID),
                              static_cast<std::int16_t>(tile < 0 ? -1 : tile),
                              static_cast<std::int16_t>(end - k)});
        k = end;
      }
    }
    blocks.push_back(std::move(block));
  }
  return blocks;
}

namespace {

// Shifting the unsigned copy gives the two's complement bytes of negative values, highest byte
// first.
void put32(std::vector<std::uint8_t>& out, std::int32_t v) {
  auto u = static_cast<std::uint32_t>(v);
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(u >> s));
}
void put16(std::vector<std::uint8_t>& out, std::int16_t v) {
  auto u = static_cast<std::uint16_t>(v);
  out.push_back(static_cast<std::uint8_t>(u >> 8));
  out.push_back(static_cast<std::uint8_t>(u));
}

// Reads big-endian integers in sequence and checks the remaining size before each one. It keeps
// references, so the bytes and the name must outlive it; the block number serves only the error
// message.
class Cursor {
 public:
  Cursor(const std::vector<std::uint8_t>& bytes, const std::string& name) : bytes_(bytes), name_(name) {}
  void need(std::size_t n, int block) const {
    if (pos_ + n > bytes_.size())
      throw std::runtime_error(name_ + ": block " + std::to_string(block) + ": truncated at byte " +
                               std::to_string(bytes_.size()));
  }
  std::int32_t get32(int block) {
    need(4, block);
    std::uint32_t u = 0;
    for (int k = 0; k < 4; ++k) u = (u << 8) | bytes_[pos_++];
    return static_cast<std::int32_t>(u);
  }
  std::int16_t get16(int block) {
    need(2, block);
    auto u = static_cast<std::uint16_t>((bytes_[pos_] << 8) | bytes_[pos_ + 1]);
    pos_ += 2;
    return static_cast<std::int16_t>(u);
  }

 private:
  const std::vector<std::uint8_t>& bytes_;
  const std::string& name_;
  std::size_t pos_ = 0;
};

}  // namespace

std::vector<std::uint8_t> ScnFile::encode(const std::vector<Block>& blocks) {
  std::vector<std::uint8_t> out;
  // All lengths come before the first block. Each counts the layer ID, the reserved value and the
  // runs but not itself, so a block with two runs has 8 + 16 = 24.
  for (const auto& b : blocks) put32(out, static_cast<std::int32_t>(8 + 8 * b.runs.size()));
  for (const auto& b : blocks) {
    put32(out, b.layerID);
    put32(out, b.reserved);
    for (const auto& r : b.runs) {
      put16(out, r.autotile);
      put16(out, r.tileset);
      put16(out, r.tile);
      put16(out, r.length);
    }
  }
  return out;
}

std::vector<ScnFile::Block> ScnFile::decode(const std::vector<std::uint8_t>& bytes, int depth,
                                            const std::string& name) {
  Cursor in(bytes, name);
  std::vector<std::int32_t> lengths;
  for (int i = 0; i < depth; ++i) lengths.push_back(in.get32(i));
  std::vector<Block> blocks;
  for (int i = 0; i < depth; ++i) {
    // Braced initialisers are evaluated left to right, so the layer ID is read before the reserved
    // value.
    Block b{in.get32(i), in.get32(i), {}};
    // Same count as the engine's reader: (length − 8) / 8, none when negative.
    std::int64_t n = (static_cast<std::int64_t>(lengths[static_cast<std::size_t>(i)]) - 8) / 8;
    // A length of 24 gives 2 runs, 8 gives none. Runs are appended as they are read rather than
    // reserved from n, so a huge length in a short file throws at the missing bytes without a
    // matching allocation.
    for (std::int64_t k = 0; k < n; ++k) {
      // Asks for the whole run at once, so a partly present one is rejected before its first field
      // is read.
      in.need(8, i);
      Run r{};
      r.autotile = in.get16(i);
      r.tileset = in.get16(i);
      r.tile = in.get16(i);
      r.length = in.get16(i);
      b.runs.push_back(r);
    }
    blocks.push_back(std::move(b));
  }
  return blocks;
}

std::string ScnFile::toText(const std::vector<Block>& blocks) {
  std::ostringstream out;
  for (const auto& b : blocks) {
    out << "layer " << b.layerID << " reserved " << b.reserved << "\n";
    for (const auto& r : b.runs)
      out << "run " << r.autotile << " " << r.tileset << " " << r.tile << " " << r.length << "\n";
  }
  return out.str();
}

std::vector<ScnFile::Block> ScnFile::fromText(const std::string& text, const std::string& name) {
  std::vector<Block> blocks;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  // number is captured by reference, so the message names the line being read at the time.
  auto fail = [&](const std::string& why) {
    throw std::runtime_error(name + ": line " + std::to_string(number) + ": " + why);
  };
  // Parsing into long first lets a value such as 40000 be rejected here instead of being narrowed
  // to another number.
  auto to16 = [&](long v) {
    if (v < -32768 || v > 32767) fail("value out of 16-bit range");
    return static_cast<std::int16_t>(v);
  };
  while (std::getline(in, line)) {
    ++number;
    std::istringstream words(line);
    std::string kind;
    if (!(words >> kind)) continue;
    if (kind == "layer") {
      long id = 0, reserved = 0;
      std::string word;
      if (!(words >> id >> word >> reserved) || word != "reserved")
        fail("expected \"layer <id> reserved <value>\"");
      blocks.push_back({static_cast<std::int32_t>(id), static_cast<std::int32_t>(reserved), {}});
    } else if (kind == "run") {
      long a = 0, s = 0, t = 0, l = 0;
      if (!(words >> a >> s >> t >> l)) fail("expected \"run <autotile> <tileset> <tile> <length>\"");
      if (blocks.empty()) fail("a run before the first layer");
      // A run belongs to the latest layer line, which is why one must have come before.
      blocks.back().runs.push_back({to16(a), to16(s), to16(t), to16(l)});
    } else {
      fail("unexpected \"" + kind + "\"");
    }
  }
  return blocks;
}

}  // namespace tools::content
