#pragma once
// The tile grid of one interactive scene layer: a fixed grid of cells, each
// empty or referring to a tile of some tileset, the autotile look of every
// cell and the layer's collision grid. Keeps autotile looks up to date as
// cells change, mounts the collision grid as an invisible terrain actor and
// draws the cells that can be on screen through one tile map per display
// tileset. Owns its cells and tile maps (children of this sprite); tiles
// belong to their tilesets; the grid is shared with the terrain actor.

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/Ref.h"
#include "platform/display/Sprite.h"
#include "platform/display/Tilemap.h"
#include "platform/geom/Rectangle.h"

namespace com::tessary::models {
class Scene;
}
namespace com::tessary::models::collision {
class Grid;
}

namespace com::tessary::models::scene {

class Tile;

class TileLayer : public platform::display::Sprite {
  DD_OBJECT(TileLayer)

 public:
  // Negative sizes count as 0. The scene is a plain pointer: the game model
  // keeps every scene for the whole run.
  TileLayer(int32_t layerID, Scene* scene, int32_t numCols, int32_t numRows);
  ~TileLayer() override;

  int32_t layerID;
  core::Ref<collision::Grid> grid;
  Scene* scene;
  int32_t numRows;
  int32_t numCols;
  bool noTiles = true;

  // Source rectangles by tileset identifier × 1000000 + tile identifier,
  // shared by every tile layer of the run.
  static std::unordered_map<int64_t, platform::geom::Rectangle> cacheSource;
  static void resetStatics();

  // Makes the collision grid the shape of a new invisible terrain actor of
  // group 1 on no layer; nothing without a grid.
  void mountGrid();
  // Empties the tile maps (they stay) and every cell; the grid is kept.
  void clear();
  // Places or clears one cell; addresses outside the grid change nothing.
  void setTileAt(int32_t row, int32_t col, const core::Ref<Tile>& tile, bool updateAutotiles = true);
  Tile* getTileAt(int32_t row, int32_t col) const;
  // The look index of one cell; 0 outside the grid.
  int32_t getAutotileAt(int32_t row, int32_t col) const;
  void setAutotileAt(int32_t row, int32_t col, int32_t index);
  void updateAutotile(int32_t row, int32_t col);
  void updateAutotilesNear(int32_t row, int32_t col);
  // Rebuilds the displayed tiles for the view at (x, y) in drawing pixels:
  // one screen of cells plus two columns and two rows.
  void draw(int32_t x, int32_t y);
  platform::display::Tilemap& getTilemap(const core::Ref<platform::display::Tileset>& tileset);
  // The tile maps, in the order they were first drawn from.
  const std::vector<std::pair<core::Ref<platform::display::Tileset>, core::Ref<platform::display::Tilemap>>>&
  tilemaps() const {
    return tilemaps_;
  }
  // Sizes every tile map to the scene at the current asset scale.
  void updateScale();
  // The scene layer calls this as it moves; nothing is needed here.
  void setPosition(double x, double y) {
    (void)x;
    (void)y;
  }

 private:
  size_t index(int32_t row, int32_t col) const {
    return static_cast<size_t>(row) * static_cast<size_t>(numCols) + static_cast<size_t>(col);
  }
  bool inside(int32_t row, int32_t col) const {
    return row >= 0 && col >= 0 && row < numRows && col < numCols;
  }

  // Row-major cells and look indices, numRows × numCols.
  std::vector<core::Ref<Tile>> cells_;
  std::vector<int32_t> autotileData_;
  std::vector<std::pair<core::Ref<platform::display::Tileset>, core::Ref<platform::display::Tilemap>>>
      tilemaps_;
  // The last tile map looked up, by its display tileset.
  const platform::display::Tileset* lastTileset_ = nullptr;
  platform::display::Tilemap* lastTilemap_ = nullptr;
};

}  // namespace com::tessary::models::scene
