#pragma once
// The collision mask of a tile layer in the simple collision mode: a grid of
// equal cells, each solid or not, as large as its scene. Owns its cells.

#include <cstdint>
#include <vector>

#include "core/Dynamic.h"
#include "models/collision/Hitbox.h"
#include "platform/geom/Rectangle.h"

namespace com::tessary::models::collision {

class Grid : public Hitbox {
  DD_OBJECT(Grid)

 public:
  // Throws the text "Illegal Grid, sizes cannot be 0." (a core::ThrownString)
  // when a size is 0; negative sizes are not refused.
  Grid(int32_t width, int32_t height, int32_t tileWidth, int32_t tileHeight, int32_t x = 0, int32_t y = 0);

  bool usePositions = false;
  int32_t columns;
  int32_t rows;
  // data[row][column]; a row grows when a cell beyond its end is set.
  std::vector<std::vector<bool>> data;
  platform::geom::Rectangle _tile;

  int32_t get_tileWidth() const { return core::truncToInt(_tile.width); }
  int32_t get_tileHeight() const { return core::truncToInt(_tile.height); }

  bool checkTile(int32_t column, int32_t row) const {
    return column >= 0 && column < columns && row >= 0 && row < rows;
  }
  void setTile(int32_t column = 0, int32_t row = 0, bool solid = true);
  void clearTile(int32_t column = 0, int32_t row = 0) { setTile(column, row, false); }
  bool getTile(int32_t column = 0, int32_t row = 0) const;
  void setRect(int32_t column = 0, int32_t row = 0, int32_t width = 1, int32_t height = 1, bool solid = true);
  void clearRect(int32_t column = 0, int32_t row = 0, int32_t width = 1, int32_t height = 1) {
    setRect(column, row, width, height, false);
  }
};

}  // namespace com::tessary::models::collision
