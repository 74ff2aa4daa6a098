#pragma once
// The tileset source: tile size, sheet width in tiles, and each tile's legend
// character, solidity and pixels. Tile IDs count from 0 in file order. Both the
// art generator (the sheet) and the scene tile compiler (the legend) read it.
//
//   tileset 200
//   size 16 16
//   across 8
//   tile # solid
//   <16 rows of 16 palette characters>

#include "Image.h"

#include <string>
#include <vector>

namespace tools::content {

class Palette;
class TextSource;

class TilesetSource {
 public:
  struct Tile {
    int id;
    char symbol;  // legend character in tile grids
    bool solid;   // part of the ground the wireframes outline
    Image pixels;
  };

  static TilesetSource parse(const TextSource& source, const Palette& palette);

  int id() const { return id_; }
  int tileWidth() const { return tileWidth_; }
  int tileHeight() const { return tileHeight_; }
  int across() const { return across_; }
  int down() const;
  const std::vector<Tile>& tiles() const { return tiles_; }
  const Tile* bySymbol(char symbol) const;
  // The sheet: tiles placed left to right, top to bottom, across per row.
  Image sheet() const;

 private:
  int id_ = -1;
  int tileWidth_ = 0;
  int tileHeight_ = 0;
  int across_ = 0;
  std::vector<Tile> tiles_;
};

}  // namespace tools::content
