#include "models/collision/Grid.h"

#include "core/ClassBuilder.h"
#include "core/ThrownString.h"

namespace com::tessary::models::collision {

DD_DEFINE_CLASS(Grid, "com.tessary.models.collision.Grid")

void Grid::registerClass() {
  core::ClassBuilder<Grid>(staticClass())
      .parent<Hitbox>()
      .ctor<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t>({0, 0})
      .field("usePositions", &Grid::usePositions)
      .field("columns", &Grid::columns)
      .field("rows", &Grid::rows)
      .property("tileWidth", &Grid::get_tileWidth)
      .property("tileHeight", &Grid::get_tileHeight)
      .method("checkTile", &Grid::checkTile)
      .method("setTile", &Grid::setTile, {0, 0, true})
      .method("clearTile", &Grid::clearTile, {0, 0})
      .method("getTile", &Grid::getTile, {0, 0})
      .method("setRect", &Grid::setRect, {0, 0, 1, 1, true})
      .method("clearRect", &Grid::clearRect, {0, 0, 1, 1});
}

Grid::Grid(int32_t width, int32_t height, int32_t tileWidth, int32_t tileHeight, int32_t x, int32_t y)
    : Hitbox() {
  if (width == 0 || height == 0 || tileWidth == 0 || tileHeight == 0)
    throw core::ThrownString("Illegal Grid, sizes cannot be 0.");
  columns = core::truncToInt(static_cast<double>(width) / tileWidth);
  rows = core::truncToInt(static_cast<double>(height) / tileHeight);
  _tile = platform::geom::Rectangle(0, 0, tileWidth, tileHeight);
  _x = x;
  _y = y;
  _width = width;
  _height = height;
  groupID = 1;
  data.resize(rows > 0 ? static_cast<size_t>(rows) : 0);
}

void Grid::setTile(int32_t column, int32_t row, bool solid) {
  if (!checkTile(column, row)) return;
  auto& line = data[static_cast<size_t>(row)];
  if (line.size() < static_cast<size_t>(column) + 1) line.resize(static_cast<size_t>(column) + 1, false);
  line[static_cast<size_t>(column)] = solid;
}

bool Grid::getTile(int32_t column, int32_t row) const {
  if (!checkTile(column, row)) return false;
  const auto& line = data[static_cast<size_t>(row)];
  return static_cast<size_t>(column) < line.size() && line[static_cast<size_t>(column)];
}

void Grid::setRect(int32_t column, int32_t row, int32_t width, int32_t height, bool solid) {
  for (int32_t r = row; r < row + height; ++r)
    for (int32_t c = column; c < column + width; ++c) setTile(c, r, solid);
}

}  // namespace com::tessary::models::collision
