// Scene switching: the request with its transitions, the change itself and
// the tear-down of the scene being left.
#include <functional>
#include <vector>

#include "behavior/BehaviorManager.h"
#include "behavior/Script.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2DebugDraw.h"
#include "box2D/dynamics/B2World.h"
#include "box2D/dynamics/joints/B2Joint.h"
#include "core/Trace.h"
#include "engine/Engine.h"
#include "graphics/transitions/Transition.h"
#include "input/Input.h"
#include "models/Actor.h"
#include "models/Region.h"
#include "models/Scene.h"
#include "models/Terrain.h"
#include "models/scene/Layer.h"
#include "platform/display/Sprite.h"
#include "platform/sys/Memory.h"
#include "utils/Utils.h"

namespace com::tessary {

void Engine::switchScene(int32_t sceneID, Ref<Transition> leaving, Ref<Transition> entering) {
  if (enter && enter->isActive()) return;
  if (leave && leave->isActive()) return;
  DD_TRACE("Switching to scene " + std::to_string(sceneID));
  // A transition object may be used again: a finished leaving one restarts.
  if (leaving && leaving->isComplete()) leaving->reset();
  if (!leaving || leaving->duration == 0) leaving = core::make<Transition>(0);
  if (!entering || entering->duration == 0) entering = core::make<Transition>(1.0);
  leave = std::move(leaving);
  enter = std::move(entering);
  if (!leave->isComplete()) leave->start();
  sceneToEnter = sceneID;
}

void Engine::enterScene() {
  // The leaving transition goes: until the next draw nothing covers the scene.
  coverSceneLayers(false);
  if (enter && !enter->isComplete()) enter->start();
  // The leaving cover is cleaned up even when the entering transition is
  // already complete, or it would stay on the screen.
  if (leave) leave->cleanup();
  leave = nullptr;
  sceneInitialized = false;
  cleanup();
  loadScene(sceneToEnter);
  // What the scene before held and the load's scratch are free by now: their
  // pages go back to the system, or each new highest heap would stay resident
  // for the rest of the run.
  platform::sys::releaseFreeMemory();
  sceneInitialized = true;
}

bool Engine::isTransitioning() const {
  return (enter && enter->isActive()) || (leave && leave->isActive());
}

bool Engine::isTransitioningOut() const {
  return leave && leave->isActive();
}

namespace {
// Each value of a table of actor lists, as a list.
void eachList(core::IntMap* table, const std::function<void(core::Array&)>& f) {
  if (!table) return;
  for (auto& [key, value] : *table)
    if (auto* list = value.as<core::Array>()) f(*list);
}
}  // namespace

void Engine::cleanup() {
  using models::Actor;
  if (debugDrawer)
    if (box2D::dynamics::B2DebugDrawTarget* sprite = debugDrawer->getSprite()) sprite->clear();
  if (interactiveLayers)
    for (const core::Dynamic& d : interactiveLayers->items())
      if (auto* layer = d.as<Layer>()) layer->clear();
  if (hudLayer) hudLayer->clear();
  if (master) utils::Utils::removeAllChildren(master.get());
  if (behaviors) behaviors->destroy();
  if (camera) camera->destroy();
  camera = nullptr;
  if (world) {
    core::Ref<box2D::dynamics::B2Body> body(world->getBodyList());
    for (core::Ref<box2D::dynamics::joints::B2Joint> j(world->getJointList()); j;) {
      core::Ref<box2D::dynamics::joints::B2Joint> next(j->getNext());
      world->destroyJoint(j.get());
      j = std::move(next);
    }
    while (body) {
      core::Ref<box2D::dynamics::B2Body> next(body->getNext());
      world->destroyBody(body.get());
      body = std::move(next);
    }
  }
  eachList(actorsOfType.get(), [](core::Array& list) { list.clear(); });
  eachList(recycledActorsOfType.get(), [](core::Array& list) {
    const std::vector<core::Dynamic> held(list.items().begin(), list.items().end());
    for (const core::Dynamic& d : held)
      if (auto* actor = d.as<Actor>(); actor && !actor->destroyed) actor->destroy();
    list.clear();
  });
  if (allActors) {
    // Destroying an actor may remove others from the table.
    while (allActors->size() > 0) {
      const core::Ref<core::Array> keys = allActors->keysArray();
      for (const core::Dynamic& key : keys->items()) {
        const core::Ref<Actor> actor = allActors->get(key.toInt()).asRef<Actor>();
        if (actor && !actor->destroyed) actor->destroy();
        allActors->remove(key.toInt());
      }
    }
  }
  // The old scene's regions go with it, as a removed one does: one a script
  // still holds would otherwise keep a body that names the world freed below.
  for (core::IntMap* table : {regions.get(), terrainRegions.get()}) {
    if (!table) continue;
    std::vector<core::Ref<Actor>> held;
    for (auto& [key, value] : *table)
      if (auto* region = value.as<Actor>()) held.emplace_back(region);
    for (const core::Ref<Actor>& region : held) region->destroy();
  }
  if (scene) scene->unload();
  layersToDraw = nullptr;
  scene = nullptr;
  whenKeyPressedListeners = nullptr;
  hasKeyPressedListeners = false;
  joints = nullptr;
  terrainRegions = nullptr;
  regions = nullptr;
  tasks = nullptr;
  allActors = nullptr;
  reverseGroups = nullptr;
  groups = nullptr;
  actorsOfType = nullptr;
  recycledActorsOfType = nullptr;
  animatedTiles = nullptr;
  dynamicTiles = nullptr;
  backgroundLayers = nullptr;
  interactiveLayers = nullptr;
  layersByName = nullptr;
  layers = nullptr;
  disableCollisionList = nullptr;
  collisionPairs = nullptr;
  whenAnyKeyPressedListeners = whenAnyKeyReleasedListeners = nullptr;
  whenAnyGamepadPressedListeners = whenAnyGamepadReleasedListeners = nullptr;
  whenTypeGroupCreatedListeners = whenTypeGroupDiesListeners = nullptr;
  typeGroupPositionListeners = collisionListeners = nullptr;
  soundListeners = nullptr;
  channelListeners = nullptr;
  for (List* l : {&whenUpdatedListeners, &whenDrawingListeners, &whenMousePressedListeners,
                  &whenMouseReleasedListeners, &whenMouseMovedListeners, &whenMouseDraggedListeners,
                  &whenPausedListeners, &fullscreenListeners, &screenSizeListeners, &gameScaleListeners,
                  &whenSwipedListeners, &whenMTStartListeners, &whenMTDragListeners, &whenMTEndListeners,
                  &whenFocusChangedListeners, &nativeListeners})
    *l = nullptr;
  // The old scene's last-made objects go with it.
  behavior::Script::lastCreatedActor = nullptr;
  behavior::Script::lastCreatedJoint = nullptr;
  behavior::Script::lastCreatedRegion = nullptr;
  behavior::Script::lastCreatedTerrainRegion = nullptr;
  // The old scene's per-step input flags must not reach the new one.
  Input::update();
  if (world && world->getScreenBounds() == &screenBounds_) world->setScreenBounds(nullptr);
  world = nullptr;
}

}  // namespace com::tessary
