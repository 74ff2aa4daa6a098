#pragma once
// The collision mask of a tile layer in the simple collision mode: equal
// cells, each solid or not, tested against the hitboxes of actors' mask lists
// and against bare masks. Built once per tile layer when a scene loads; a
// mounted grid is the shape of an invisible actor of group 1. Owns its cells.

#include <cstdint>
#include <vector>

#include "core/Array.h"
#include "models/collision/Hitbox.h"
#include "platform/geom/Rectangle.h"

namespace com::tessary::models::collision {

class Grid : public Hitbox {
  DD_OBJECT(Grid)

 public:
  // Throws the text "Illegal Grid, sizes cannot be 0." (a core::ThrownString)
  // when a size is 0; negative sizes are not refused.
  Grid(int32_t width, int32_t height, int32_t tileWidth, int32_t tileHeight, int32_t x = 0, int32_t y = 0);

  // Never set: the cell operations always take cell indexes.
  bool usePositions = false;
  int32_t columns = 0;
  int32_t rows = 0;

  int32_t get_tileWidth() const { return static_cast<int32_t>(_tile.width); }
  int32_t get_tileHeight() const { return static_cast<int32_t>(_tile.height); }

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

  // The other mask's parent box against the cells (relative to this grid's
  // parent); writes nothing.
  bool collideMask(Mask& other) override;
  // The other hitbox's box, in scene coordinates, against the cells; a hit
  // records the cell in lastBounds and this grid's group in the other's
  // lastColID.
  bool collideHitbox(Hitbox& other) override;
  // Pixel masks are not tested: traces and answers false.
  bool collidePixelmask(Pixelmask& other);
  // result := (smaller, larger) coordinate of axis.
  static void squareProjection(const utils::PointObject* axis, utils::PointObject* result);

 private:
  // The cells' lists, made from the bytes the first time a script reaches
  // them by name.
  const core::Ref<core::Array>& lists() const;
  // The row's list, or null for a row that is missing or no list (once the
  // lists are made).
  const core::Array* rowAt(int32_t row) const {
    return static_cast<size_t>(row) < data->size() ? (*data)[static_cast<size_t>(row)].as<core::Array>() : nullptr;
  }
  static bool solidCell(const core::Dynamic& cell) { return cell.isBool() && cell.toBool(); }
  // The first solid cell under the box (rx, ry, w, h) relative to the grid.
  bool scan(double rx, double ry, double w, double h, int32_t& hitColumn, int32_t& hitRow) const;

  // The cells are bytes (1 for solid), one vector a row, until a script first
  // reaches them by name: a loading scene places thousands of cells no script
  // ever reads. From then on they are data[row][column], lists of flags that
  // scripts hold themselves, so a row or a cell may be of another kind: such a
  // row has no solid cells, and only a cell that is true is solid. Exactly one
  // of the two is in use: data is null while the bytes are.
  mutable std::vector<std::vector<uint8_t>> bytes_;
  mutable core::Ref<core::Array> data;
  platform::geom::Rectangle _tile;
};

}  // namespace com::tessary::models::collision
