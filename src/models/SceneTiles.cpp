// Scene loading, the tile file: one run-length block of tile placements per
// tile layer, read forward once. Every read checks the bytes left first, so
// a short file keeps what was read and the load goes on.
#include <algorithm>
#include <cmath>

#include "core/Trace.h"
#include "engine/Data.h"
#include "models/Scene.h"
#include "models/collision/Grid.h"
#include "models/scene/Tile.h"
#include "models/scene/TileLayer.h"
#include "models/scene/Tileset.h"
#include "platform/io/ByteArray.h"

namespace com::tessary::models {

using core::Dynamic;
using core::make;

void Scene::tileFileEnded(const platform::io::ByteArray& data) {
  if (tileFileShort_) return;
  tileFileShort_ = true;
  DD_TRACE("Tile file of scene " + std::to_string(ID) + " ends early at byte " + std::to_string(data.position));
}

core::Ref<core::IntMap> Scene::readRawLayers(platform::io::ByteArray* data, int32_t depth) {
  auto result = make<core::IntMap>();
  if (!data || depth <= 0) return result;
  // The block lengths are read one by one, so a depth the file cannot hold
  // allocates nothing.
  std::vector<int32_t> lengths;
  for (int32_t i = 0; i < depth; ++i) {
    if (data->bytesAvailable() < 4) {
      tileFileEnded(*data);
      break;
    }
    lengths.push_back(data->readInt());
  }
  for (int32_t length : lengths) {
    core::Ref<scene::TileLayer> layer = readRawLayer(*data, length);
    if (!layer) break;
    result->set(layer->layerID, Dynamic(layer));
    if (tileFileShort_) break;
  }
  return result;
}

core::Ref<scene::TileLayer> Scene::readRawLayer(platform::io::ByteArray& data, int32_t length) {
  const int32_t numCols = gridColumns(), numRows = gridRows();
  if (data.bytesAvailable() < 8) {
    tileFileEnded(data);
    return nullptr;
  }
  const int32_t layerID = data.readInt();
  data.readInt();  // reserved
  auto layer = make<scene::TileLayer>(layerID, this, numCols, numRows);
  const int64_t runs = length > 8 ? (static_cast<int64_t>(length) - 8) / 8 : 0;
  layer->grid = make<collision::Grid>(sceneWidth, sceneHeight, tileWidth, tileHeight);
  int32_t row = 0, col = 0;
  for (int64_t n = 0; n < runs; ++n) {
    if (data.bytesAvailable() < 8) {
      tileFileEnded(data);
      break;
    }
    const int32_t stored = data.readShort();
    const int32_t tilesetID = data.readShort();
    const int32_t tileID = data.readShort();
    const int32_t count = data.readShort();
    scene::Tileset* tileset =
        tilesetID == -1 ? nullptr : dynamic_cast<scene::Tileset*>(Data::get().resource(tilesetID));
    const int32_t autotile = stored >= 0 ? stored : std::abs(stored + 1);
    core::Ref<scene::Tile> tile;
    if (tileset && tileID >= 0 && static_cast<size_t>(tileID) < tileset->tiles.size())
      tile = tileset->tiles[static_cast<size_t>(tileID)];
    const bool animated = tile && tile->durations.size() >= 2;
    // Cells past the last row are not the grid's: the rest of the run is skipped.
    // The layer is new, so its cells are empty already: a run of no tile
    // only moves on.
    const bool solid = tile && tile->collisionID >= 0;
    bool placed = false;
    for (int32_t k = 0; k < count && row < numRows; ++k, placed = true) {
      if (tile) {
        layer->setTileAt(row, col, tile, false);
        layer->setAutotileAt(row, col, autotile);
        if (solid) layer->grid->setTile(col, row, true);
      }
      if (++col >= numCols) {
        col = 0;
        ++row;
      }
    }
    if (animated && placed && !animatedTiles->contains(Dynamic(tile))) animatedTiles->push(Dynamic(tile));
  }
  return layer;
}

}  // namespace com::tessary::models
