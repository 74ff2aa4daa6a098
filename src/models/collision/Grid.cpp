#include "models/collision/Grid.h"

#include <algorithm>
#include <cmath>

#include "core/Array.h"
#include "core/ClassBuilder.h"
#include "core/ThrownString.h"
#include "core/Trace.h"
#include "models/Actor.h"
#include "models/GameModel.h"
#include "models/collision/Pixelmask.h"
#include "models/collision/SharedScratchByName.h"
#include "utils/PointObject.h"

namespace com::tessary::models::collision {

DD_DEFINE_CLASS(Grid, "com.tessary.models.collision.Grid")

Grid::Grid(int32_t width, int32_t height, int32_t tileWidth, int32_t tileHeight, int32_t x, int32_t y) {
  if (width == 0 || height == 0 || tileWidth == 0 || tileHeight == 0)
    throw core::ThrownString("Illegal Grid, sizes cannot be 0.");
  setClass(GRID);
  columns = core::truncToInt(static_cast<double>(width) / tileWidth);
  rows = core::truncToInt(static_cast<double>(height) / tileHeight);
  _tile = {0, 0, static_cast<double>(tileWidth), static_cast<double>(tileHeight)};
  _x = x;
  _y = y;
  _width = width;
  _height = height;
  groupID = GameModel::TERRAIN_GROUP_ID;
  setEntry(MASK, Test::Mask);
  setEntry(HITBOX, Test::Hitbox);
  setEntry(PIXELMASK, Test::GridPixelmask);
  bytes_.resize(static_cast<size_t>(std::max(rows, 0)));
}

namespace {
// The most cells a row takes room for at once (columns is a field a script
// may write).
constexpr size_t kRowRoom = 4096;

// Sets a cell of a row, growing the row to it first with clear cells. A row
// takes room for all its columns when its first cell is set: grown cell by
// cell, as a scene's tiles are placed from left to right, it would be moved to
// a larger block again and again while the scene loads.
template <class Cells, class Cell>
void setCell(Cells& cells, size_t column, int32_t columns, const Cell& cell, const Cell& clear) {
  const size_t needed = column + 1;
  if (cells.size() < needed) {
    if (cells.capacity() < needed)
      cells.reserve(std::max(needed, std::min(static_cast<size_t>(std::max(columns, 0)), kRowRoom)));
    cells.resize(needed, clear);
  }
  cells[column] = cell;
}

// The first solid cell of a row from column `from` to `to`, in the cells the
// row holds (cells past its end are not solid).
template <class Cells, class Solid>
bool firstSolid(const Cells& cells, double from, double to, Solid solid, int32_t& hit) {
  const double end = std::min(to, static_cast<double>(cells.size()) - 1);
  for (auto c = static_cast<int32_t>(from); c <= static_cast<int32_t>(end); ++c)
    if (solid(cells[static_cast<size_t>(c)])) {
      hit = c;
      return true;
    }
  return false;
}

// The two values the lists' cells are copied from (a Dynamic built from a bool
// in place is written a byte at a time and read back whole by the copy).
const core::Dynamic& cellOf(bool solid) {
  static const core::Dynamic solidCell(true), clearCell(false);
  return solid ? solidCell : clearCell;
}
}  // namespace

const core::Ref<core::Array>& Grid::lists() const {
  if (!data) {
    auto made = core::make<core::Array>();
    made->items().reserve(bytes_.size());
    for (const auto& bytes : bytes_) {
      auto row = core::make<core::Array>();
      row->items().reserve(bytes.size());
      for (uint8_t cell : bytes) row->push(cellOf(cell != 0));
      made->push(core::Dynamic(row));
    }
    data = std::move(made);
    bytes_ = {};
  }
  return data;
}

// rows and columns are fields a script may write, and the lists may have been
// shortened by name: the cell operations read only what the rows hold.
void Grid::setTile(int32_t column, int32_t row, bool isSolid) {
  if (!checkTile(column, row)) return;
  const auto c = static_cast<size_t>(column);
  if (!data) {
    if (static_cast<size_t>(row) < bytes_.size())
      setCell(bytes_[static_cast<size_t>(row)], c, columns, static_cast<uint8_t>(isSolid ? 1 : 0), uint8_t{0});
    return;
  }
  if (auto* r = const_cast<core::Array*>(rowAt(row))) setCell(r->items(), c, columns, cellOf(isSolid), cellOf(false));
}

bool Grid::getTile(int32_t column, int32_t row) const {
  if (!checkTile(column, row)) return false;
  const auto c = static_cast<size_t>(column);
  if (!data) {
    if (static_cast<size_t>(row) >= bytes_.size()) return false;
    const auto& cells = bytes_[static_cast<size_t>(row)];
    return c < cells.size() && cells[c] != 0;
  }
  const core::Array* r = rowAt(row);
  return r && c < r->size() && solidCell((*r)[c]);
}

void Grid::setRect(int32_t column, int32_t row, int32_t width, int32_t height, bool isSolid) {
  for (int32_t r = row; r < row + height; ++r)
    for (int32_t c = column; c < column + width; ++c) setTile(c, r, isSolid);
}

bool Grid::scan(double rx, double ry, double w, double h, int32_t& hitColumn, int32_t& hitRow) const {
  const double tw = _tile.width, th = _tile.height;
  // The bounds are floored, so a box left of or above the grid covers no
  // cell of it; a box of a cell's width on a column boundary covers one.
  const double lastColumn = std::floor((rx + w - 1) / tw), lastRow = std::floor((ry + h - 1) / th);
  const double firstColumn = std::floor(rx / tw), firstRow = std::floor(ry / th);
  if (!(firstRow <= lastRow) || !(firstColumn <= lastColumn)) return false;  // NaN included
  // Cells outside the grid are never solid, so the scan keeps to the grid.
  const double r0 = std::max(firstRow, 0.0), r1 = std::min(lastRow, rows - 1.0);
  const double c0 = std::max(firstColumn, 0.0), c1 = std::min(lastColumn, columns - 1.0);
  if (r0 > r1 || c0 > c1) return false;
  // Each row is scanned over the cells it holds (cells past its end are not
  // solid), so fields written large by name cannot make it longer.
  auto scanRows = [&](size_t listed, auto&& cellsOfRow, auto&& solid) {
    const auto lastListed = static_cast<double>(listed) - 1;
    for (auto r = static_cast<int32_t>(r0); r <= static_cast<int32_t>(std::min(r1, lastListed)); ++r) {
      const auto* cells = cellsOfRow(r);
      if (cells && firstSolid(*cells, c0, c1, solid, hitColumn)) {
        hitRow = r;
        return true;
      }
    }
    return false;
  };
  if (!data)
    return scanRows(
        bytes_.size(), [this](int32_t r) { return &bytes_[static_cast<size_t>(r)]; },
        [](uint8_t cell) { return cell != 0; });
  return scanRows(
      data->size(),
      [this](int32_t r) {
        const core::Array* row = rowAt(r);
        return row ? &row->items() : nullptr;
      },
      solidCell);
}

bool Grid::collideMask(Mask& other) {
  if (!parent || !other.parent) return false;
  const Actor& o = *other.parent;
  int32_t c = 0, r = 0;
  return scan(o.colX - parent->colX, o.colY - parent->colY, o.cacheWidth, o.cacheHeight, c, r);
}

bool Grid::collideHitbox(Hitbox& other) {
  if (!other.parent) return false;
  int32_t c = 0, r = 0;
  if (!scan(other.left(), other.top(), other._width, other._height, c, r)) return false;
  lastBounds = {c * _tile.width, r * _tile.height, _tile.width, _tile.height};
  other.lastColID = groupID;
  return true;
}

bool Grid::collidePixelmask(Pixelmask& other) {
  (void)other;
  DD_TRACE("Pixelmasks will not work in targets other than flash due to hittest not being implemented in openfl.");
  return false;
}

void Grid::squareProjection(const utils::PointObject* axis, utils::PointObject* result) {
  if (!axis || !result) return;
  if (axis->y > axis->x)
    result->setTo(axis->x, axis->y);
  else
    result->setTo(axis->y, axis->x);
}

void Grid::registerClass() {
  core::ClassBuilder<Grid> b(staticClass());
  b.parent<Hitbox>()
      .ctor<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t>({0, 0})
      .field("usePositions", &Grid::usePositions)
      .field("columns", &Grid::columns)
      .field("rows", &Grid::rows)
      // The cells' lists themselves: a cell a script sets is tested. A write
      // that is no list leaves them as they were, so the scans always have one.
      .computed(
          "data", [](const Grid& g) { return g.lists(); },
          [](Grid& g, core::Ref<core::Array> list) {
            if (!list) return;
            g.data = std::move(list);
            g.bytes_ = {};
          })
      .valueField("_tile", &Grid::_tile);
  registerSharedScratch(b);
  b.property("tileWidth", &Grid::get_tileWidth)
      .property("tileHeight", &Grid::get_tileHeight)
      .method("get_tileWidth", &Grid::get_tileWidth)
      .method("get_tileHeight", &Grid::get_tileHeight)
      .method("checkTile", &Grid::checkTile)
      .method("setTile", &Grid::setTile, {0, 0, true})
      .method("clearTile", &Grid::clearTile, {0, 0})
      .method("getTile", &Grid::getTile, {0, 0})
      .method("setRect", &Grid::setRect, {0, 0, 1, 1, true})
      .method("clearRect", &Grid::clearRect, {0, 0, 1, 1})
      .dynamicMethod("collidePixelmask",
                     [](Grid& g, core::Args a) {
                       auto* p = core::arg(a, 0).as<Pixelmask>();
                       return core::Dynamic(p ? g.collidePixelmask(*p) : false);
                     })
      .staticMethod("squareProjection", &Grid::squareProjection);
}

}  // namespace com::tessary::models::collision
