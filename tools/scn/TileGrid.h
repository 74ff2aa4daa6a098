#pragma once
// A scene's tile layers read from their text grid: one character per cell,
// "." empty, every other character a tile of the tileset's legend. Owns the
// cells as tile IDs (−1 empty) per interactive layer, in file order.
//
//   grid 132 20              # columns, rows
//   collision 5              # the layer whose solid cells the wireframes outline
//   layer 5
//   <20 rows of 132 characters>
//   layer 0 empty            # an interactive layer without tiles

#include <string>
#include <vector>

namespace tools::content {

class TextSource;
class TilesetSource;

class TileGrid {
 public:
  struct Layer {
    int id;
    bool empty;              // declared without cells: its block holds no runs
    std::vector<int> cells;  // numCols × numRows tile IDs, row-major; −1 = no tile
  };

  static TileGrid parse(const TextSource& source, const TilesetSource& tileset);

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  int collisionLayer() const { return collisionLayer_; }
  const std::vector<Layer>& layers() const { return layers_; }
  const Layer* layer(int id) const;
  // The collision layer's solid cells (row-major), empty when none is named.
  std::vector<bool> solidCells(const TilesetSource& tileset) const;

 private:
  int columns_ = 0;
  int rows_ = 0;
  int collisionLayer_ = -1;
  std::vector<Layer> layers_;
};

}  // namespace tools::content
