// Tile calls: tilesets by name, what a cell holds, and positions turned into
// cells. Cells are addressed by row and column of the current scene's tiles.
#include <cmath>

#include "behavior/Script.h"
#include "core/ClassBuilder.h"
#include "engine/Data.h"
#include "engine/Engine.h"
#include "models/Scene.h"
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

Tile* tileAt(int32_t row, int32_t col, RegularLayer* layer) {
  auto* l = dynamic_cast<Layer*>(layer);
  return l && l->tiles ? l->tiles->getTileAt(row, col) : nullptr;
}

}  // namespace

int32_t Script::getTilesetIDByName(const std::string& name) {
  auto t = Data::get().resourceMap->get(name).asRef<Tileset>();
  return t ? t->ID : -1;
}

core::Ref<Tile> Script::getTileAt(int32_t row, int32_t col, const SceneLayer& layer) {
  return core::Ref<Tile>(tileAt(row, col, layer.get()));
}

bool Script::tileExistsAt(int32_t row, int32_t col, const SceneLayer& layer) {
  return tileAt(row, col, layer.get()) != nullptr;
}

bool Script::tileCollisionAt(int32_t row, int32_t col, const SceneLayer& layer) {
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
  return size > 0 ? static_cast<int32_t>(std::floor(value / size)) : 0;
}

int32_t Script::getTileIDAt(int32_t row, int32_t col, const SceneLayer& layer) {
  Tile* t = tileAt(row, col, layer.get());
  return t ? t->tileID : -1;
}

int32_t Script::getTileColIDAt(int32_t row, int32_t col, const SceneLayer& layer) {
  Tile* t = tileAt(row, col, layer.get());
  return t ? t->collisionID : -1;
}

std::string Script::getTileDataAt(int32_t row, int32_t col, const SceneLayer& layer) {
  Tile* t = tileAt(row, col, layer.get());
  return t ? t->metadata : std::string();
}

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
      .staticMethod("getTilesetIDAt", &S::getTilesetIDAt);
}

}  // namespace com::tessary::behavior
