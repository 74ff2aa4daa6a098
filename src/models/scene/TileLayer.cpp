/*
 * Keeps a grid of tiles and puts those near the camera on screen. cells_ holds the tiles and
 * autotileData_, under the same index, the look chosen for an autotile. setTileAt() changes a cell
 * and refreshes the looks around it; draw() later empties the tile maps and fills them again with
 * the cells in the window, taking one map per display tileset from getTilemap(). clear() resets
 * both arrays and is also what first sizes them. Source rectangles go into a static cache shared
 * by all layers until resetStatics().
 */
#include "models/scene/TileLayer.h"

#include <algorithm>

#include "core/ClassBuilder.h"
#include "core/ValueRef.h"
#include "engine/Config.h"
#include "engine/Engine.h"
#include "models/Actor.h"
#include "models/GameModel.h"
#include "models/Scene.h"
#include "models/actor/Group.h"
#include "models/collision/Grid.h"
#include "models/scene/Autotile.h"
#include "models/scene/AutotileFormat.h"
#include "models/scene/Tile.h"
#include "models/scene/Tileset.h"

namespace com::tessary::models::scene {

using core::truncToInt;
using platform::display::Tilemap;

namespace {
// The neighbour each autotile flag tests, as (column offset, row offset).
struct FlagOffset {
  int32_t flag, dx, dy;
};
// updateAutotile() ORs these flags into a position in the format's animIndex, and scripts read the
// same table as autotileFlagPointMap.
constexpr FlagOffset kFlagOffsets[] = {
    {Autotile::CORNER_TL, -1, -1}, {Autotile::CORNER_TR, 1, -1}, {Autotile::CORNER_BR, 1, 1},
    {Autotile::CORNER_BL, -1, 1},  {Autotile::SIDE_L, -1, 0},    {Autotile::SIDE_T, 0, -1},
    {Autotile::SIDE_R, 1, 0},      {Autotile::SIDE_B, 0, 1},
};
}  // namespace

std::unordered_map<int64_t, platform::geom::Rectangle> TileLayer::cacheSource;

DD_DEFINE_CLASS(TileLayer, "com.tessary.models.scene.TileLayer")

void TileLayer::registerClass() {
  core::ClassBuilder<TileLayer>(staticClass())
      .parent<platform::display::Sprite>()
      .constructor([](core::Args a) {
        return core::Ref<core::Object>(
            core::make<TileLayer>(core::arg(a, 0).toInt(), core::arg(a, 1).as<Scene>(),
                                  core::arg(a, 2).toInt(), core::arg(a, 3).toInt()));
      })
      .field("layerID", &TileLayer::layerID)
      .field("grid", &TileLayer::grid)
      .computed("scene", [](const TileLayer& t) { return t.scene; })
      .field("numRows", &TileLayer::numRows)
      .field("numCols", &TileLayer::numCols)
      .field("noTiles", &TileLayer::noTiles)
      .computed("rows",
                [](const TileLayer& t) {
                  // A nested copy made on each read; writing to it does not change the grid, for
                  // which scripts have setTileAt.
                  auto rows = core::make<core::Array>();
                  for (int32_t r = 0; r < t.numRows; ++r) {
                    auto row = core::make<core::Array>();
                    for (int32_t c = 0; c < t.numCols; ++c) row->push(core::Dynamic(t.getTileAt(r, c)));
                    rows->push(core::Dynamic(row));
                  }
                  return core::Dynamic(rows);
                })
      .computed("autotileData",
                [](const TileLayer& t) {
                  auto rows = core::make<core::Array>();
                  for (int32_t r = 0; r < t.numRows; ++r) {
                    auto row = core::make<core::Array>();
                    for (int32_t c = 0; c < t.numCols; ++c) row->push(core::Dynamic(t.getAutotileAt(r, c)));
                    rows->push(core::Dynamic(row));
                  }
                  return core::Dynamic(rows);
                })
      .method("clear", &TileLayer::clear)
      .method("mountGrid", &TileLayer::mountGrid)
      .dynamicMethod("setTileAt",
                     [](TileLayer& t, core::Args a) {
                       // A missing fourth argument counts as true, so autotiles are refreshed
                       // unless a script passes false.
                       t.setTileAt(core::arg(a, 0).toInt(), core::arg(a, 1).toInt(),
                                   core::arg(a, 2).asRef<Tile>(), a.size() < 4 || core::arg(a, 3).toBool());
                       return core::Dynamic();
                     })
      .method("getTileAt", &TileLayer::getTileAt)
      .method("updateAutotile", &TileLayer::updateAutotile)
      .method("updateAutotilesNear", &TileLayer::updateAutotilesNear)
      .method("draw", &TileLayer::draw)
      .method("updateScale", &TileLayer::updateScale)
      .method("setPosition", &TileLayer::setPosition)
      // Display tileset to its tile map, in the order first drawn from.
      .computed("tilemaps",
                [](const TileLayer& t) {
                  auto maps = core::make<core::ObjectMap>();
                  for (const auto& [tileset, tilemap] : t.tilemaps()) maps->set(tileset, core::Dynamic(tilemap));
                  return core::Dynamic(maps);
                })
      .dynamicMethod("getTilemap",
                     [](TileLayer& t, core::Args a) {
                       auto tileset = core::arg(a, 0).asRef<platform::display::Tileset>();
                       return tileset ? core::Dynamic(&t.getTilemap(tileset)) : core::Dynamic();
                     })
      .staticMethod("resetStatics", &TileLayer::resetStatics)
      // Flag to the neighbour it tests, as a point of column and row offsets.
      .staticValue("autotileFlagPointMap",
                   [] {
                     auto map = core::make<core::IntMap>();
                     for (const FlagOffset& f : kFlagOffsets)
                       map->set(f.flag, core::wrapValue(platform::geom::Point(f.dx, f.dy)));
                     return core::Dynamic(map);
                   })
      // Tileset identifier x 1000000 + tile identifier to a copy of the tile's
      // source rectangle (a reset drops the cache's own), keyed as 32-bit
      // integers.
      .staticValue("cacheSource", [] {
        auto map = core::make<core::IntMap>();
        for (const auto& [key, rect] : cacheSource)
          map->set(static_cast<int32_t>(key), core::wrapValue(rect));
        return core::Dynamic(map);
      });
}

// Takes columns before rows, unlike the cell methods, which take the row first. Negative counts
// become 0, which keeps the cell count in clear() from turning into a huge unsigned number.
TileLayer::TileLayer(int32_t layerID, Scene* scene, int32_t numCols, int32_t numRows)
    : layerID(layerID), scene(scene), numRows(std::max(numRows, 0)), numCols(std::max(numCols, 0)) {
  clear();
}

TileLayer::~TileLayer() = default;

void TileLayer::resetStatics() {
  cacheSource = {};
}

void TileLayer::clear() {
  // The maps must be emptied here: with noTiles set, draw() returns before its own emptying, and
  // the old tiles would stay on screen. The maps themselves are kept for later use.
  for (auto& [tileset, map] : tilemaps_) map->removeTiles();
  noTiles = true;
  const size_t n = static_cast<size_t>(numRows) * static_cast<size_t>(numCols);
  cells_.assign(n, nullptr);
  autotileData_.assign(n, 0);
}

void TileLayer::setTileAt(int32_t row, int32_t col, const core::Ref<Tile>& tile, bool updateAutotiles) {
  if (!inside(row, col)) return;
  // Taking the last tile away leaves noTiles false, so that the next draw() still runs and empties
  // the maps.
  if (noTiles && tile) noTiles = false;
  core::Ref<Tile>& cell = cells_[index(row, col)];
  // Has to look at the old tile before it is overwritten: taking an autotile away changes its
  // neighbours' looks just as placing one does. A swap between plain tiles or empty cells needs no
  // refresh, since to a neighbouring autotile both are a different tile.
  if (updateAutotiles) updateAutotiles = (cell && cell->hasAutotiles()) || (tile && tile->hasAutotiles());
  cell = tile;
  autotileData_[index(row, col)] = 0;
  if (updateAutotiles) updateAutotilesNear(row, col);
}

Tile* TileLayer::getTileAt(int32_t row, int32_t col) const {
  return inside(row, col) ? cells_[index(row, col)].get() : nullptr;
}

int32_t TileLayer::getAutotileAt(int32_t row, int32_t col) const {
  return inside(row, col) ? autotileData_[index(row, col)] : 0;
}

void TileLayer::setAutotileAt(int32_t row, int32_t col, int32_t value) {
  if (inside(row, col)) autotileData_[index(row, col)] = value;
}

void TileLayer::updateAutotile(int32_t row, int32_t col) {
  Tile* tile = getTileAt(row, col);
  if (!tile || !tile->hasAutotiles()) return;
  int32_t flags = 0;
  for (const FlagOffset& f : kFlagOffsets) {
    const int32_t r = row + f.dy, c = col + f.dx;
    // Tiles compare by object, so a different tile or an empty cell sets the flag. Cells beyond
    // the edge set none, and an autotile at the border looks as if it went on outside.
    if (inside(r, c) && cells_[index(r, c)].get() != tile) flags |= f.flag;
  }
  const AutotileFormat& format = *tile->autotileFormat;
  // The flags together are a position in animIndex, which names the look; a position past its end
  // gives look 0.
  autotileData_[index(row, col)] =
      flags < static_cast<int32_t>(format.animIndex.size()) ? format.animIndex[flags] : 0;
}

// The flag tests reach one cell in each direction, diagonals included, so a change at (5, 5) can
// alter looks from (4, 4) to (6, 6).
void TileLayer::updateAutotilesNear(int32_t row, int32_t col) {
  for (int32_t r = row - 1; r <= row + 1; ++r)
    for (int32_t c = col - 1; c <= col + 1; ++c)
      if (inside(r, c)) updateAutotile(r, c);
}

void TileLayer::draw(int32_t x, int32_t y) {
  if (noTiles || !scene) return;
  // Tiles are added from scratch below, so the last view goes first, even if the tile size then
  // stops the drawing.
  for (auto& [tileset, map] : tilemaps_) map->removeTiles();
  const int32_t tileWidth = scene->tileWidth, tileHeight = scene->tileHeight;
  if (tileWidth <= 0 || tileHeight <= 0) return;
  const double scale = Engine::SCALE;
  // x and y are in drawing pixels and are first brought back to unscaled ones: x 700 at SCALE 2
  // with tiles 32 wide gives 350 / 32, column 10.
  const int32_t firstCol = truncToInt(x / scale / tileWidth);
  const int32_t firstRow = truncToInt(y / scale / tileHeight);
  // The extra 2 covers columns cut off at either edge: a screen 640 wide gives 640 / 32 + 2 = 22,
  // so columns 10 to 31 are drawn if the layer has that many.
  const int32_t colEnd =
      std::min(firstCol + truncToInt(static_cast<double>(Engine::screenWidth) / tileWidth) + 2, numCols);
  const int32_t rowEnd =
      std::min(firstRow + truncToInt(static_cast<double>(Engine::screenHeight) / tileHeight) + 2, numRows);
  platform::display::Tile shown;
  for (int32_t row = std::max(firstRow, 0); row < rowEnd; ++row) {
    for (int32_t col = std::max(firstCol, 0); col < colEnd; ++col) {
      Tile* t = cells_[index(row, col)].get();
      if (!t) continue;
      Tileset* tileset = t->parent;
      // Tileset 3 and tile 25 give 3000025; keys stay distinct as long as tile identifiers lie
      // between 0 and 999999.
      const int64_t key = static_cast<int64_t>(tileset ? tileset->ID : 0) * 1000000 + t->tileID;
      auto cached = cacheSource.find(key);
      // Worked out when a tile is first drawn and again after Tile::update has turned a frame.
      // Cells share the tile object, so the first one drawn settles the entry for the rest.
      if (cached == cacheSource.end() || t->updateSource) {
        t->updateSource = false;
        platform::geom::Rectangle source;
        if (t->pixels || t->hasAutotiles())
          source = t->getSource(tileWidth, tileHeight);
        else if (tileset)
          source = tileset->getImageSourceForTile(t->tileID, tileWidth, tileHeight);
        cacheSource[key] = source;
      }
      // A sub-tile shows the frame of the autotile it belongs to.
      const Tile* d = t;
      if (t->hasAutotiles()) {
        const int32_t look = autotileData_[index(row, col)];
        // A look without a sub-tile leaves the cell undrawn.
        if (look < 0 || static_cast<size_t>(look) >= t->autotiles.size()) continue;
        d = t->autotiles[static_cast<size_t>(look)].get();
      }
      // Measured from the layer's own origin, not from the camera; x and y only choose which cells
      // are drawn.
      shown.x = col * tileWidth * scale;
      shown.y = row * tileHeight * scale;
      // A tile with its own strip is drawn from that strip, with the frame as id; other tiles use
      // their place on the tileset's sheet, and are skipped when there is no sheet.
      if (d->data) {
        shown.id = t->currFrame;
        getTilemap(d->data).addTile(shown);
      } else {
        if (!tileset || !tileset->flTileset) continue;
        shown.id = tileset->sheetID(d->tileID);
        getTilemap(tileset->flTileset).addTile(shown);
      }
    }
  }
}

Tilemap& TileLayer::getTilemap(const core::Ref<platform::display::Tileset>& tileset) {
  // Runs of cells from one tileset skip the search this way. The tileset must not be null; draw()
  // and the script wrapper test for that before they call.
  if (tileset.get() == lastTileset_) return *lastTilemap_;
  auto it =
      std::find_if(tilemaps_.begin(), tilemaps_.end(), [&](const auto& e) { return e.first == tileset; });
  if (it == tilemaps_.end()) {
    auto map =
        core::make<Tilemap>(truncToInt(Engine::sceneWidth * Engine::SCALE),
                            truncToInt(Engine::sceneHeight * Engine::SCALE), tileset, Config::antialias);
    // Room for a tile in every cell of draw's window, so that no view of the
    // layer, however many of its cells this tileset fills, grows the list.
    if (scene && scene->tileWidth > 0 && scene->tileHeight > 0) {
      // For a 640 by 480 screen and tiles of 32 by 32 this makes 22 * 17 = 374 places, fewer in a
      // smaller layer.
      const int32_t cols =
          std::min(truncToInt(static_cast<double>(Engine::screenWidth) / scene->tileWidth) + 2, numCols);
      const int32_t rows =
          std::min(truncToInt(static_cast<double>(Engine::screenHeight) / scene->tileHeight) + 2, numRows);
      if (cols > 0 && rows > 0) map->reserveTiles(static_cast<size_t>(cols) * static_cast<size_t>(rows));
    }
    addChild(map);
    tilemaps_.emplace_back(tileset, map);
    it = tilemaps_.end() - 1;
  }
  // These point at the objects themselves, not at the list's entries, so they stay valid when the
  // list grows.
  lastTileset_ = it->first.get();
  lastTilemap_ = it->second.get();
  return *it->second;
}

// A map takes its size when it is made, so existing ones have to be resized after the scene size
// or SCALE changes.
void TileLayer::updateScale() {
  for (auto& [tileset, map] : tilemaps_) {
    map->setWidth(Engine::sceneWidth * Engine::SCALE);
    map->setHeight(Engine::sceneHeight * Engine::SCALE);
  }
}

// Puts the collision grid into the terrain group as an invisible, stationary actor that ignores
// gravity and has the grid itself as its shape. Without a grid nothing happens. Each call makes
// another actor, so a grid should be mounted once. Without an engine or a terrain group the actor
// is still created, but is not added to a group here.
void TileLayer::mountGrid() {
  if (!grid) return;
  Engine* engine = Engine::engine.get();
  Actor::Args a;
  a.engine = engine;
  a.ID = Actor::UNNAMED_ID;
  a.groupID = GameModel::TERRAIN_GROUP_ID;
  a.layerID = -1;
  a.width = grid->_width;
  a.height = grid->_height;
  a.behaviorValues = core::make<core::StringMap>();
  a.isStationary = true;
  a.shape = core::Dynamic(grid);
  a.autoScale = Engine::NO_PHYSICS;
  core::Ref<Actor> actor = Actor::create(a);
  actor->setName("Terrain");
  actor->typeID = -1;
  actor->setVisible(false);
  actor->ignoreGravity = true;
  if (engine)
    if (actor::Group* group = engine->getGroup(GameModel::TERRAIN_GROUP_ID)) group->addChild(core::Dynamic(actor));
}

}  // namespace com::tessary::models::scene
