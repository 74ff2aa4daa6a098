/*
 * Reads a scene's text grid into layers of tile IDs and answers which cells of the collision layer
 * are solid. parse walks the lines with one index that both the directives and the cell rows
 * advance, so a layer's rows are consumed before the next directive is looked at. Rules that
 * depend on the whole file are checked after the last line. The tileset turns characters into IDs
 * in parse and supplies the solid flags in solidCells, so both must be given the same one.
 */
#include "TileGrid.h"

#include "contentkit/ContentError.h"
#include "contentkit/PixelRows.h"
#include "contentkit/TextSource.h"
#include "contentkit/TilesetSource.h"

namespace tools::content {

TileGrid TileGrid::parse(const TextSource& source, const TilesetSource& tileset) {
  TileGrid grid;
  const auto& lines = source.lines();
  std::size_t i = 0;
  while (PixelRows::skipBlank(source, i)) {
    const auto& line = lines[i];
    auto w = TextSource::words(line.text);
    // Moves on before the directive is handled, so that i already points at the first cell row
    // when a layer follows.
    ++i;
    if (w.empty()) continue;
    if (w[0] == "grid" && w.size() == 3) {
      grid.columns_ = source.integer(line, w[1]);
      grid.rows_ = source.integer(line, w[2]);
      if (grid.columns_ < 1 || grid.rows_ < 1)
        throw ContentError(source.name(), line.number, "grid sizes must be positive");
    } else if (w[0] == "collision" && w.size() == 2) {
      grid.collisionLayer_ = source.integer(line, w[1]);
    } else if (w[0] == "layer" && (w.size() == 2 || (w.size() == 3 && w[2] == "empty"))) {
      // Zero columns means no grid line has been read yet, as that line is accepted only with
      // sizes of at least 1.
      if (grid.columns_ == 0)
        throw ContentError(source.name(), line.number, "\"grid\" must come before the layers");
      Layer layer{source.integer(line, w[1]), w.size() == 3, {}};
      // IDs must be unique because layer() returns the first match and a second layer would never
      // be found.
      if (grid.layer(layer.id))
        throw ContentError(source.name(), line.number, "layer " + w[1] + " given twice");
      if (!layer.empty) {
        layer.cells.reserve(static_cast<std::size_t>(grid.columns_) * grid.rows_);
        // Row and line index advance together, leaving i on the line after the last row. A blank
        // line inside the rows counts as a missing row: with 20 rows declared and a gap after 12,
        // the error says "found 12".
        for (int r = 0; r < grid.rows_; ++r, ++i) {
          if (i >= lines.size() || lines[i].text.empty())
            throw ContentError(source.name(), i < lines.size() ? lines[i].number : lines.back().number,
                               "layer " + w[1] + ": expected " + std::to_string(grid.rows_) +
                                   " rows, found " + std::to_string(r));
          const auto& row = lines[i];
          if (static_cast<int>(row.text.size()) != grid.columns_)
            throw ContentError(source.name(), row.number,
                               "layer " + w[1] + ": row of " + std::to_string(row.text.size()) +
                                   " cells, the grid has " + std::to_string(grid.columns_) + " columns");
          for (char c : row.text) {
            // Tested before the legend, so "." always means empty, even if the tileset had a tile
            // with that symbol.
            if (c == '.') {
              layer.cells.push_back(-1);
              continue;
            }
            const auto* tile = tileset.bySymbol(c);
            if (!tile)
              throw ContentError(source.name(), row.number,
                                 std::string("unknown legend character \"") + c + "\"");
            layer.cells.push_back(tile->id);
          }
        }
        // Every directive has at least two words, so a single word without spaces right after the
        // rows can only be a surplus row.
        if (i < lines.size() && !lines[i].text.empty() && TextSource::words(lines[i].text).size() == 1 &&
            lines[i].text.find(' ') == std::string::npos)
          throw ContentError(source.name(), lines[i].number,
                             "layer " + w[1] + ": more rows than the grid's " + std::to_string(grid.rows_));
      }
      grid.layers_.push_back(std::move(layer));
    } else {
      throw ContentError(source.name(), line.number, "unexpected line \"" + line.text + "\"");
    }
  }
  if (grid.columns_ == 0) throw ContentError(source.name(), "", "missing \"grid <columns> <rows>\"");
  if (grid.layers_.empty()) throw ContentError(source.name(), "", "no layers");
  // Checked at the end because the collision line may stand before the layer it names. A negative
  // value means that there is no collision layer.
  if (grid.collisionLayer_ >= 0) {
    const Layer* c = grid.layer(grid.collisionLayer_);
    if (!c || c->empty)
      throw ContentError(source.name(), "",
                         "collision layer " + std::to_string(grid.collisionLayer_) + " has no cells");
  }
  return grid;
}

// The pointer refers into layers_, so it holds only while the grid exists and its layers are
// unchanged. parse uses it just as a test before adding a layer.
const TileGrid::Layer* TileGrid::layer(int id) const {
  for (const auto& l : layers_)
    if (l.id == id) return &l;
  return nullptr;
}

std::vector<bool> TileGrid::solidCells(const TilesetSource& tileset) const {
  const Layer* c = collisionLayer_ >= 0 ? layer(collisionLayer_) : nullptr;
  if (!c) return {};
  std::vector<bool> solid(c->cells.size(), false);
  // Tile IDs are used directly as positions in tiles(). Empty cells hold -1 and are ruled out
  // first, before the cast would turn them into a huge index.
  for (std::size_t k = 0; k < c->cells.size(); ++k)
    solid[k] = c->cells[k] >= 0 && tileset.tiles()[static_cast<std::size_t>(c->cells[k])].solid;
  return solid;
}

}  // namespace tools::content
