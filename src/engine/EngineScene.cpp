// Scene loading: the scene's data, exactly the atlases it needs, its
// behaviour manager, groups and fresh registries, then its content (the steps
// of EngineSceneLoad.cpp) and last the behaviours of the scene and its actors.
#include <set>
#include <vector>

#include "behavior/BehaviorManager.h"
#include "box2D/dynamics/B2World.h"
#include "core/Trace.h"
#include "engine/Config.h"
#include "engine/Data.h"
#include "engine/Engine.h"
#include "models/Atlas.h"
#include "models/GameModel.h"
#include "models/GroupDef.h"
#include "models/Scene.h"
#include "models/actor/Group.h"

namespace com::tessary {

using core::Dynamic;
using core::make;

namespace {

constexpr size_t kSceneRoom = 32;

models::Scene* sceneOf(int32_t id) {
  models::GameModel& model = models::GameModel::get();
  return model.scenes ? model.scenes->get(id).as<models::Scene>() : nullptr;
}

}  // namespace

void Engine::newSceneFields() {
  auto newList = [] { return make<core::Array>(); };
  disableCollisionList = newList();
  actorsOfType = make<core::IntMap>();
  recycledActorsOfType = make<core::IntMap>();
  regions = make<core::IntMap>();
  terrainRegions = make<core::IntMap>();
  joints = make<core::IntMap>();
  dynamicTiles = make<core::StringMap>();
  animatedTiles = newList();
  allActors = make<core::IntMap>();
  nextID = 0;
  whenKeyPressedListeners = make<core::StringMap>();
  hasKeyPressedListeners = false;
  whenAnyKeyPressedListeners = newList();
  whenAnyKeyReleasedListeners = newList();
  whenAnyGamepadPressedListeners = newList();
  whenAnyGamepadReleasedListeners = newList();
  whenTypeGroupCreatedListeners = make<core::ObjectMap>();
  whenTypeGroupDiesListeners = make<core::ObjectMap>();
  typeGroupPositionListeners = make<core::IntMap>();
  collisionListeners = make<core::IntMap>();
  soundListeners = make<core::ObjectMap>();
  channelListeners = make<core::IntMap>();
  for (List* l : {&whenUpdatedListeners, &whenDrawingListeners, &whenMousePressedListeners,
                  &whenMouseReleasedListeners, &whenMouseMovedListeners, &whenMouseDraggedListeners,
                  &whenPausedListeners, &fullscreenListeners, &screenSizeListeners, &gameScaleListeners,
                  &whenSwipedListeners, &whenMTStartListeners, &whenMTDragListeners, &whenMTEndListeners,
                  &whenFocusChangedListeners, &nativeListeners})
    *l = newList();
}

void Engine::loadAtlases() {
  models::GameModel& model = models::GameModel::get();
  std::set<int32_t> needed;
  const std::vector<int32_t> loaded = [&] {
    std::vector<int32_t> ids;
    if (loadedAtlases)
      for (auto& [id, value] : *loadedAtlases) ids.push_back(id);
    return ids;
  }();
  for (int32_t id : loaded) {
    models::Atlas* atlas = model.atlas(id);
    if (scene->retainsAtlases || (atlas && atlas->allScenes)) needed.insert(id);
  }
  if (!scene->retainsAtlases) needed.insert(scene->atlases.begin(), scene->atlases.end());
  if (atlasesToLoad)
    for (auto& [id, value] : *atlasesToLoad) needed.insert(id);
  if (atlasesToUnload)
    for (auto& [id, value] : *atlasesToUnload) needed.erase(id);
  for (int32_t id : loaded)
    if (!needed.count(id)) {
      Data::get().unloadAtlas(id);
      loadedAtlases->remove(id);
    }
  // Reference counting has freed what the unloaded atlases held already.
  for (int32_t id : needed)
    if (!loadedAtlases->exists(id)) {
      Data::get().loadAtlas(id);
      loadedAtlases->set(id, Dynamic(id));
    }
  atlasesToLoad = make<core::IntMap>();
  atlasesToUnload = make<core::IntMap>();
}

void Engine::loadScene(int32_t sceneID) {
  // Loaded again without a clean-up (a call by name), the previous scene's
  // bodies go with their actors during this load: their world lives until then.
  const core::Ref<box2D::dynamics::B2World> previousWorld = world;
  // The previous scene is cleaned up first: its actors, out of the new
  // tables, would otherwise be out of the clean-up's reach for good, held in
  // their cycles, with tweens still moving bodies whose world is gone.
  if (allActors) cleanup();
  // Room for the actors that collide in one step and for the tasks of a busy
  // scene, so that play does not grow them.
  collisionPairs = make<core::IntMap>();
  collisionPairs->table().reserve(kSceneRoom);
  paddingLeft = paddingRight = paddingTop = paddingBottom = 0;
  tasks = make<core::Array>();
  tasks->items().reserve(kSceneRoom);

  models::Scene* found = sceneID == -1 ? nullptr : sceneOf(sceneID);
  if (!found) found = sceneOf(Config::initSceneID);
  if (!found) {
    DD_TRACE("Could not load scene: " + std::to_string(sceneID));
    scene = nullptr;
    removeEnterFrame();
    return;
  }
  scene = core::Ref<models::Scene>(found);
  scene->load();
  if (!loadedAtlases) loadedAtlases = make<core::IntMap>();
  loadAtlases();
  sceneWidth = scene->sceneWidth;
  sceneHeight = scene->sceneHeight;
  behaviors = make<behavior::BehaviorManager>();

  groups = make<core::IntMap>();
  reverseGroups = make<core::StringMap>();
  const auto addGroup = [this](int32_t id, const std::string& name) {
    auto group = make<models::actor::Group>(id, name);
    groups->set(id, Dynamic(group));
    reverseGroups->set(name, Dynamic(group));
  };
  for (const auto& def : models::GameModel::get().groups)
    if (def) addGroup(def->ID, def->name);
  addGroup(models::GameModel::REGIONS_GROUP_ID, "Regions");

  newSceneFields();
  if (!NO_PHYSICS) initPhysics();
  gravityX = scene->gravityX;
  gravityY = scene->gravityY;

  loadTerrain();
  loadRegions();
  loadTerrainRegions();
  loadActors();
  loadCamera();
  loadJoints();
  loadDeferredActors();
  // The scene's scripts start before its actors'.
  initBehaviors(behaviors.get(), scene->behaviorValues.get(), this, this, true);
  initActorScripts();
}

}  // namespace com::tessary
