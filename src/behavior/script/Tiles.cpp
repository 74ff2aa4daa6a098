// Tile calls: tilesets by name, what a cell holds, placing and removing
// tiles with their collision (a solid grid cell without physics, else a tile
// body filed under the cell's key), the tile a collision touched, and
// positions turned into cells. Cells are addressed by row and column of the
// current scene's tiles.
#include <cmath>
#include <vector>

#include "behavior/Script.h"
#include "box2D/collision/shapes/B2PolygonShape.h"
#include "box2D/common/math/B2Vec2.h"
#include "core/ClassBuilder.h"
#include "engine/Data.h"
#include "engine/Engine.h"
#include "models/Actor.h"
#include "models/GameModel.h"
#include "models/Scene.h"
#include "models/actor/Collision.h"
#include "models/actor/CollisionPoint.h"
#include "models/collision/Grid.h"
#include "models/scene/Layer.h"
#include "models/scene/Tile.h"
#include "models/scene/TileLayer.h"
#include "models/scene/Tileset.h"
#include "utils/LazyStringMap.h"

namespace com::tessary::behavior {

using models::scene::Layer;
using models::scene::Tile;
using models::scene::Tileset;
using models::scene::layers::RegularLayer;

namespace {

// Gives null for a null layer, for a layer of another kind, for one without tiles and for an empty
// cell, so the lookups below need a single test.
Tile* tileAt(int32_t row, int32_t col, RegularLayer* layer) {
  auto* l = dynamic_cast<Layer*>(layer);
  return l && l->tiles ? l->tiles->getTileAt(row, col) : nullptr;
}

// The interactive layer with tiles, or null.
Layer* tiled(const Script::SceneLayer& layer) {
  auto* l = dynamic_cast<Layer*>(layer.get());
  return l && l->tiles ? l : nullptr;
}

// The key of the tile body whose cell's top-left corner is (x, y) in pixels.
std::string dynamicTileKey(double x, double y, int32_t layerID) {
  // Creation and removal must arrive at the same key. Both multiply the column and row by the
  // scene's tile size, so changing the formula in one place only would leave bodies that
  // removeTileAt cannot find.
  return "ID-" + core::numberToString(x) + "-" + core::numberToString(y) + "-" + std::to_string(layerID);
}

// The cell of a collision with a tile, counting a point on a border into the
// cell the contact's direction points to; false for a collision with no tile,
// for a null record or point, and without tiles.
bool touchedCell(const models::actor::Collision* event, const models::actor::CollisionPoint* point,
                 int32_t& row, int32_t& col) {
  if (!event || !point || !(event->thisCollidedWithTile || event->otherCollidedWithTile)) return false;
  const models::Scene* scene = Script::engine->scene.get();
  if (!scene || scene->tileWidth <= 0 || scene->tileHeight <= 0) return false;
  // Rounds to whole pixels, because the border tests below compare a remainder with exactly 0. A
  // physics position that comes out as 63.9998 pixels becomes 64 and is seen as lying on the
  // border.
  const auto pixel = [](double v) { return std::floor(Engine::toPixelUnits(v) + 0.5); };
  double x = pixel(point->x), y = pixel(point->y);
  // Only the sign of these two is used later. A component that rounds to 0 counts as no direction
  // along that axis.
  const double nx = pixel(point->normalX), ny = pixel(point->normalY);
  // The normal is turned round when thisCollidedWithTile is set and used as it is otherwise. With
  // both flags set, the turned one is used.
  const double dx = event->thisCollidedWithTile ? -nx : nx, dy = event->thisCollidedWithTile ? -ny : ny;
  const double w = scene->tileWidth, h = scene->tileHeight;
  // With tiles 32 wide, a point at x = 64 belongs to column 2. If the direction is to the left, x
  // becomes 63 and the column is 1.
  if (dx < 0 && std::fmod(x, w) == 0) x -= 1;
  if (dy < 0 && std::fmod(y, h) == 0) y -= 1;
  // Rounded down before the conversion, so that a point left of the scene gives a negative column:
  // -1 / 32 becomes -1, where plain truncation would give 0.
  col = core::truncToInt(std::floor(x / w));
  row = core::truncToInt(std::floor(y / h));
  return true;
}

}  // namespace

// Clears the cell first, then stores the new tile, signs it up for animation if it has frames, and
// last builds its collision.
void Script::setTileAt(int32_t row, int32_t col, const SceneLayer& layer, int32_t tilesetID, int32_t tileID) {
  Layer* l = tiled(layer);
  // Checked before anything is removed, so a call outside the layer leaves everything as it was.
  if (!l || row < 0 || col < 0 || row >= l->tiles->numRows || col >= l->tiles->numCols) return;
  // Takes the old tile's collision away as well. Without this, a tile with no collision put over a
  // solid one would leave the cell solid.
  removeTileAt(row, col, layer);
  core::Ref<Tile> tile;
  // An unknown tileset or a tile ID outside its list leaves tile null, and the call then just
  // empties the cell.
  if (auto* tileset = dynamic_cast<Tileset*>(Data::get().resource(tilesetID));
      tileset && tileID >= 0 && static_cast<size_t>(tileID) < tileset->tiles.size())
    tile = tileset->tiles[static_cast<size_t>(tileID)];
  l->tiles->setTileAt(row, col, tile);
  if (tile) {
    // A tile object is shared by every cell that shows it, so the contains test keeps it from
    // being listed again each time it is placed. Fewer than two durations means there is nothing
    // to animate.
    if (tile->pixels && tile->durations.size() >= 2 && engine->animatedTiles &&
        !engine->animatedTiles->contains(Dynamic(tile)))
      engine->animatedTiles->push(Dynamic(tile));
    // A collisionID of -1 marks a tile without collision. The scene is needed for the cell size.
    if (const models::Scene* scene = engine->scene.get(); scene && tile->collisionID != -1) {
      const double w = scene->tileWidth, h = scene->tileHeight;
      if (Engine::NO_PHYSICS) {
        // The whole cell is solid, whatever the polygon's form.
        if (l->tiles->grid) l->tiles->grid->setTile(col, row, true);
      } else if (auto* stored = models::GameModel::get().shapes
                                    ? models::GameModel::get()
                                          .shapes->get(tile->collisionID)
                                          .as<box2D::collision::shapes::B2PolygonShape>()
                                    : nullptr) {
        // Rebuilt from the scaled vertices, so that its normals and centroid
        // are those of the scaled shape; the stored polygon stays as it is.
        std::vector<box2D::common::math::B2Vec2> vertices(stored->getVertices().begin(),
                                                          stored->getVertices().begin() + stored->count());
        for (auto& v : vertices) {
          // A cell 32 pixels wide gives a factor of 1 and one 64 wide gives 2. Width and height
          // are scaled apart, so cells need not be square.
          v.x *= w * 0.03125;
          v.y *= h * 0.03125;
        }
        auto polygon = box2D::collision::shapes::B2PolygonShape::asArray(vertices, stored->count());
        // The position is the cell's top-left corner: column 3 with a width of 32 gives x = 96.
        createDynamicTile(polygon, col * w, row * h, l->ID, w, h);
      }
    }
  }
  // Set even when the cell ended up empty, since the old tile may have gone.
  engine->tileUpdated = true;
}

// Undoes the collision before it clears the cell, because the tile still in the cell tells whether
// there is any to undo. An empty cell returns early and marks nothing as updated.
void Script::removeTileAt(int32_t row, int32_t col, const SceneLayer& layer) {
  Layer* l = tiled(layer);
  Tile* tile = l ? l->tiles->getTileAt(row, col) : nullptr;
  if (!tile) return;
  if (tile->collisionID != -1) {
    if (Engine::NO_PHYSICS) {
      // The grid takes the column first, while the tile layer takes the row first.
      if (l->tiles->grid) l->tiles->grid->setTile(col, row, false);
    } else if (const models::Scene* scene = engine->scene.get(); scene && engine->dynamicTiles) {
      const std::string key =
          dynamicTileKey(col * double(scene->tileWidth), row * double(scene->tileHeight), l->ID);
      // The local reference keeps the actor alive until both the engine and the map have let go of
      // it. A key with no body is simply passed over.
      if (const core::Ref<models::Actor> body = engine->dynamicTiles->get(key).asRef<models::Actor>()) {
        engine->removeActor(body.get());
        engine->dynamicTiles->remove(key);
      }
    }
  }
  l->tiles->setTileAt(row, col, nullptr);
  engine->tileUpdated = true;
}

// Makes a hidden, stationary terrain actor at the given top-left corner and files it under the
// cell's key. A null shape makes none.
void Script::createDynamicTile(const Ref<box2D::collision::shapes::B2Shape>& shape, double x, double y,
                               int32_t layerID, double width, double height) {
  if (!shape) return;
  models::Actor::Args a;
  a.engine = engine;
  // Tile bodies all carry this same ID, so the key in dynamicTiles is what tells them apart.
  a.ID = models::Actor::UNNAMED_ID;
  a.groupID = models::GameModel::TERRAIN_GROUP_ID;
  a.x = x;
  a.y = y;
  a.layerID = layerID;
  a.width = width;
  a.height = height;
  a.behaviorValues = core::make<core::StringMap>();
  a.isStationary = true;
  a.shape = Dynamic(shape);
  // The shape from setTileAt is already scaled to the cell.
  a.autoScale = false;
  core::Ref<models::Actor> actor = models::Actor::create(a);
  actor->setName("Terrain");
  actor->setVisible(false);
  // The map is made with the first body, so other code must allow for it being null, as
  // removeTileAt does.
  if (!engine->dynamicTiles) engine->dynamicTiles = core::make<core::StringMap>();
  const std::string key = dynamicTileKey(x, y, layerID);
  // A body replaced under its key would stay in the world with nothing left
  // to remove it.
  if (const core::Ref<models::Actor> old = engine->dynamicTiles->get(key).asRef<models::Actor>();
      old && old != actor)
    engine->removeActor(old.get());
  engine->dynamicTiles->set(key, Dynamic(actor));
}

// Looks through the interactive layers in their order and returns the first tile with collision in
// the touched cell. Tiles that are only decoration are passed over.
core::Ref<Tile> Script::getTileForCollision(const Ref<models::actor::Collision>& event,
                                            const Ref<models::actor::CollisionPoint>& point) {
  int32_t row = 0, col = 0;
  if (!touchedCell(event.get(), point.get(), row, col) || !engine->interactiveLayers) return nullptr;
  for (const Dynamic& d : engine->interactiveLayers->items()) {
    Tile* t = tileAt(row, col, d.as<RegularLayer>());
    if (t && t->collisionID != -1) return core::Ref<Tile>(t);
  }
  return nullptr;
}

// An empty string means either no tile or a tile with no data.
std::string Script::getTileDataForCollision(const Ref<models::actor::Collision>& event,
                                            const Ref<models::actor::CollisionPoint>& point) {
  const core::Ref<Tile> t = getTileForCollision(event, point);
  return t ? t->metadata : std::string();
}

// Axis 0 asks for the column; every other value, even one that is not a number, asks for the row.
// It is -1 when no cell was touched, though a point outside the scene can give a negative cell
// too.
int32_t Script::getTilePositionForCollision(const Dynamic& axis, const Ref<models::actor::Collision>& event,
                                            const Ref<models::actor::CollisionPoint>& point) {
  int32_t row = 0, col = 0;
  if (!touchedCell(event.get(), point.get(), row, col)) return -1;
  return axis.isNumber() && axis.toFloat() == 0 ? col : row;
}

// A name that belongs to another kind of resource gives -1, like an unknown name.
int32_t Script::getTilesetIDByName(const std::string& name) {
  auto t = Data::get().resourceMap->get(name).asRef<Tileset>();
  return t ? t->ID : -1;
}

core::Ref<Tile> Script::getTileAt(int32_t row, int32_t col, const SceneLayer& layer) {
  return core::Ref<Tile>(tileAt(row, col, layer.get()));
}

// Counts tiles with and without collision; tileCollisionAt is the stricter test.
bool Script::tileExistsAt(int32_t row, int32_t col, const SceneLayer& layer) {
  return tileAt(row, col, layer.get()) != nullptr;
}

bool Script::tileCollisionAt(int32_t row, int32_t col, const SceneLayer& layer) {
  // With a layer given, only that layer counts. A null layer means all the interactive ones, and
  // the first solid tile found settles it.
  if (layer) {
    Tile* t = tileAt(row, col, layer.get());
    return t && t->collisionID != -1;
  }
  if (engine->interactiveLayers)
    for (const Dynamic& d : engine->interactiveLayers->items()) {
      Tile* t = tileAt(row, col, d.as<RegularLayer>());
      if (t && t->collisionID != -1) return true;
    }
  return false;
}

int32_t Script::getTilePosition(const Dynamic& axis, double value) {
  models::Scene* scene = engine->scene.get();
  if (!scene) return 0;
  const double size = axis.isNumber() && axis.toFloat() == 0 ? scene->tileWidth : scene->tileHeight;
  // With tiles 32 wide, 70 gives column 2 and -5 gives -1. A value on a border belongs to the
  // later cell, as there is no direction here to decide otherwise.
  return size > 0 ? static_cast<int32_t>(std::floor(value / size)) : 0;
}

int32_t Script::getTileIDAt(int32_t row, int32_t col, const SceneLayer& layer) {
  Tile* t = tileAt(row, col, layer.get());
  return t ? t->tileID : -1;
}

// -1 stands for an empty cell and also for a tile without collision; tileExistsAt tells the two
// apart.
int32_t Script::getTileColIDAt(int32_t row, int32_t col, const SceneLayer& layer) {
  Tile* t = tileAt(row, col, layer.get());
  return t ? t->collisionID : -1;
}

std::string Script::getTileDataAt(int32_t row, int32_t col, const SceneLayer& layer) {
  Tile* t = tileAt(row, col, layer.get());
  return t ? t->metadata : std::string();
}

// -1 for an empty cell and for a tile that has no parent tileset.
int32_t Script::getTilesetIDAt(int32_t row, int32_t col, const SceneLayer& layer) {
  Tile* t = tileAt(row, col, layer.get());
  return t && t->parent ? t->parent->ID : -1;
}

void script::registerTiles(core::ClassBuilder<Script>& b) {
  using S = Script;
  b.staticMethod("getTilesetIDByName", &S::getTilesetIDByName)
      .staticMethod("getTileAt", &S::getTileAt)
      .staticMethod("tileExistsAt", &S::tileExistsAt)
      .staticMethod("tileCollisionAt", &S::tileCollisionAt)
      .staticMethod("getTilePosition", &S::getTilePosition)
      .staticMethod("getTileIDAt", &S::getTileIDAt)
      .staticMethod("getTileColIDAt", &S::getTileColIDAt)
      .staticMethod("getTileDataAt", &S::getTileDataAt)
      .staticMethod("getTilesetIDAt", &S::getTilesetIDAt)
      .staticMethod("setTileAt", &S::setTileAt)
      .staticMethod("removeTileAt", &S::removeTileAt)
      .staticMethod("createDynamicTile", &S::createDynamicTile)
      .staticMethod("getTileForCollision", &S::getTileForCollision)
      .staticMethod("getTileDataForCollision", &S::getTileDataForCollision)
      .staticMethod("getTilePositionForCollision", &S::getTilePositionForCollision);
}

}  // namespace com::tessary::behavior
