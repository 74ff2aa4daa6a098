// Scene loading: the per-scene state the engine replaces at every load.
#include "behavior/BehaviorManager.h"
#include "box2D/dynamics/B2World.h"
#include "core/Trace.h"
#include "engine/Engine.h"
#include "engine/seams/Seams.h"
#include "models/Actor.h"
#include "models/Scene.h"
#include "models/scene/Layer.h"

namespace com::tessary {

void Engine::newSceneFields() {
  auto newList = [] { return core::make<core::Array>(); };
  collisionPairs = core::make<core::IntMap>();
  tasks = newList();
  scene = nullptr;
  behaviors = nullptr;
  groups = core::make<core::IntMap>();
  reverseGroups = core::make<core::StringMap>();
  disableCollisionList = newList();
  actorsOfType = core::make<core::IntMap>();
  recycledActorsOfType = core::make<core::IntMap>();
  regions = core::make<core::IntMap>();
  terrainRegions = core::make<core::IntMap>();
  joints = core::make<core::IntMap>();
  dynamicTiles = core::make<core::StringMap>();
  animatedTiles = newList();
  allActors = core::make<core::IntMap>();
  nextID = 0;
  whenKeyPressedListeners = core::make<core::StringMap>();
  hasKeyPressedListeners = false;
  whenAnyKeyPressedListeners = newList();
  whenAnyKeyReleasedListeners = newList();
  whenAnyGamepadPressedListeners = newList();
  whenAnyGamepadReleasedListeners = newList();
  whenTypeGroupCreatedListeners = core::make<core::ObjectMap>();
  whenTypeGroupDiesListeners = core::make<core::ObjectMap>();
  typeGroupPositionListeners = core::make<core::IntMap>();
  collisionListeners = core::make<core::IntMap>();
  soundListeners = core::make<core::ObjectMap>();
  channelListeners = core::make<core::IntMap>();
  for (List* l : {&whenUpdatedListeners, &whenDrawingListeners, &whenMousePressedListeners,
                  &whenMouseReleasedListeners, &whenMouseMovedListeners, &whenMouseDraggedListeners,
                  &whenPausedListeners, &fullscreenListeners, &screenSizeListeners, &gameScaleListeners,
                  &whenSwipedListeners, &whenMTStartListeners, &whenMTDragListeners, &whenMTEndListeners,
                  &whenFocusChangedListeners, &nativeListeners})
    *l = newList();
  layers = core::make<core::IntMap>();
  layersByName = core::make<core::StringMap>();
  interactiveLayers = newList();
  backgroundLayers = newList();
  layersToDraw = core::make<core::IntMap>();
  topLayer = bottomLayer = middleLayer = nullptr;
  // A world a script still holds must not keep pointing at the engine's box.
  if (world && world->getScreenBounds() == &screenBounds_) world->setScreenBounds(nullptr);
  world = nullptr;
  camera = nullptr;
  gravityX = gravityY = 0;
  paddingLeft = paddingRight = paddingTop = paddingBottom = 0;
}

void Engine::loadScene(int32_t sceneID) {
  // The per-scene state is replaced here; the scene itself (its layers,
  // actors, regions, world and camera) is built behind the scene seam.
  newSceneFields();
  cameraX = cameraY = 0.0;
  sceneWidth = screenWidth;
  sceneHeight = screenHeight;
  if (!seams::sceneDisplay().buildScene(*this, sceneID)) {
    DD_TRACE("Could not load scene: " + std::to_string(sceneID));
    removeEnterFrame();
  }
}

}  // namespace com::tessary
