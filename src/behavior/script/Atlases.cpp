// Atlas requests: loads and unloads asked for here take effect when the next
// scene loads, which settles both request maps.
#include "behavior/Script.h"
#include "core/ClassBuilder.h"
#include "engine/Engine.h"
#include "models/Atlas.h"
#include "models/GameModel.h"

namespace com::tessary::behavior {

void Script::loadAtlas(int32_t ID) {
  if (!engine->atlasesToLoad) engine->atlasesToLoad = core::make<core::IntMap>();
  engine->atlasesToLoad->set(ID, ID);
}

void Script::unloadAtlas(int32_t ID) {
  if (!engine->atlasesToUnload) engine->atlasesToUnload = core::make<core::IntMap>();
  engine->atlasesToUnload->set(ID, ID);
}

bool Script::atlasIsLoaded(int32_t ID) {
  models::Atlas* atlas = models::GameModel::get().atlas(ID);
  return atlas && atlas->active;
}

void script::registerAtlases(core::ClassBuilder<Script>& b) {
  using S = Script;
  b.staticMethod("loadAtlas", &S::loadAtlas)
      .staticMethod("unloadAtlas", &S::unloadAtlas)
      .staticMethod("atlasIsLoaded", &S::atlasIsLoaded);
}

}  // namespace com::tessary::behavior
