// Scene loading, the content steps: the physics world, the layer stack with
// its terrain, regions, terrain regions, actors, the camera, joints and the
// actors queued for this scene, and the behaviours of the scene and of each
// actor. The steps run in loadScene's order; each is callable alone.
#include <algorithm>
#include <vector>

#include "behavior/Script.h"
#include "box2D/common/ValueRef.h"
#include "box2D/common/math/B2Vec2.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2DebugDraw.h"
#include "box2D/dynamics/B2World.h"
#include "box2D/dynamics/joints/B2DistanceJoint.h"
#include "box2D/dynamics/joints/B2DistanceJointDef.h"
#include "box2D/dynamics/joints/B2Joint.h"
#include "box2D/dynamics/joints/B2LineJoint.h"
#include "box2D/dynamics/joints/B2LineJointDef.h"
#include "box2D/dynamics/joints/B2RevoluteJoint.h"
#include "box2D/dynamics/joints/B2RevoluteJointDef.h"
#include "core/Trace.h"
#include "engine/DebugDrawAdapter.h"
#include "behavior/Script.h"
#include "engine/Engine.h"
#include "platform/display/BlendMode.h"
#include "models/Actor.h"
#include "models/GameModel.h"
#include "models/Region.h"
#include "models/Scene.h"
#include "models/Terrain.h"
#include "models/actor/Group.h"
#include "models/scene/ActorInstance.h"
#include "models/scene/DeferredActor.h"
#include "models/scene/Layer.h"
#include "models/scene/RegionDef.h"
#include "models/scene/TerrainDef.h"
#include "models/scene/Tile.h"
#include "models/scene/TileLayer.h"
#include "models/scene/Wireframe.h"
#include "models/scene/layers/BackgroundLayer.h"
#include "platform/display/Sprite.h"

namespace com::tessary {

using box2D::common::math::B2Vec2;
using core::Dynamic;
using core::make;
using models::Actor;
using models::scene::ActorInstance;
using models::scene::Layer;
using models::scene::layers::BackgroundLayer;
using models::scene::layers::RegularLayer;
namespace joints = box2D::dynamics::joints;

// Builds a new world and a new debug drawer on each call, so it has to run before the steps that
// put bodies into the world. Without a scene the gravity is zero in both directions.
void Engine::initPhysics() {
  // A world a script still holds must not keep pointing at the engine's box.
  if (world && world->getScreenBounds() == &screenBounds_) world->setScreenBounds(nullptr);
  // The world keeps the gravity vector it is given, not a copy: it owns it.
  auto gravity =
      make<box2D::common::ValueRef<B2Vec2>>(B2Vec2(scene ? scene->gravityX : 0, scene ? scene->gravityY : 0));
  world = make<box2D::dynamics::B2World>(gravity->get(), false);
  // Ties the vector's lifetime to the world's. The local reference ends with this method, and
  // without this one the world would be left pointing at freed memory.
  world->m_gravityOwner = gravity;
  // Both settings are static: they apply to the world class as a whole, not just to the world made
  // above.
  box2D::dynamics::B2World::setContinuousPhysics(false);
  box2D::dynamics::B2World::setWarmStarting(true);
  // The frame loop keeps the box on the camera.
  screenBounds_.lowerBound.set(0, 0);
  // Screen size divided by physicsScale gives world units: 640 wide at a scale of 10 makes a box
  // 64 units wide.
  screenBounds_.upperBound.set(screenWidth / physicsScale, screenHeight / physicsScale);
  // The world receives the address of the member, not a copy, so a later change to the box reaches
  // it without another call.
  world->setScreenBounds(&screenBounds_);
  debugDrawer = make<box2D::dynamics::B2DebugDraw>();
  if (debugLayer) debugDrawer->setSprite(make<DebugDrawAdapter>(debugLayer));
  debugDrawer->setLineThickness(3);
  // reloadScreen sets the same SCALE * 10 when the asset scale changes; the two places must stay
  // in step.
  debugDrawer->setDrawScale(SCALE * 10);
  debugDrawer->setFillAlpha(0);
  debugDrawer->setFlags(box2D::dynamics::B2DebugDraw::e_shapeBit | box2D::dynamics::B2DebugDraw::e_jointBit);
  world->setDebugDraw(debugDrawer);
}

// Builds the layers first, even when physics is off or the scene has no wireframes, because the
// layer stack is needed either way. After that each wireframe becomes an invisible, stationary
// actor in the terrain group.
void Engine::loadTerrain() {
  initLayers();
  if (NO_PHYSICS || !scene || !scene->wireframes) return;
  models::actor::Group* terrainGroup = getGroup(models::GameModel::TERRAIN_GROUP_ID);
  for (const Dynamic& d : scene->wireframes->items()) {
    auto* wire = d.as<models::scene::Wireframe>();
    if (!wire) continue;
    Actor::Args a;
    a.engine = this;
    a.ID = Actor::UNNAMED_ID;
    a.groupID = models::GameModel::TERRAIN_GROUP_ID;
    a.x = wire->x;
    a.y = wire->y;
    a.layerID = -1;
    // The fraction is cut off, not rounded: a width of 31.9 becomes 31.
    a.width = core::truncToInt(wire->width);
    a.height = core::truncToInt(wire->height);
    a.behaviorValues = make<core::StringMap>();
    a.isStationary = true;
    a.shape = wire->shape;
    core::Ref<Actor> actor = Actor::create(a);
    actor->setName("Terrain");
    actor->typeID = -1;
    actor->setVisible(false);
    if (terrainGroup) terrainGroup->addChild(Dynamic(actor));
  }
}

// Rebuilds the layer collections from the scene, turns the scene's front-to-back numbering into
// drawing order, then attaches the layers to master from rear to front, noting the bottom, middle
// and top interactive layer on the way.
void Engine::initLayers() {
  setColorBackground(scene ? scene->colorBackground.get() : nullptr);
  animatedTiles = scene && scene->animatedTiles ? scene->animatedTiles : make<core::Array>();
  for (const Dynamic& d : animatedTiles->items())
    if (auto* tile = d.as<models::scene::Tile>()) {
      // The tiles belong to the scene and keep their state between loads, so each one is put back
      // to its first frame and marked for a redraw of its source.
      tile->currFrame = 0;
      tile->updateSource = true;
    }
  // Stored in the scene itself so that `layers` and scene->layers are the same map; the default
  // layer added below then shows up in both.
  if (scene && !scene->layers) scene->layers = make<core::IntMap>();
  layers = scene ? scene->layers : make<core::IntMap>();
  layersToDraw = make<core::IntMap>();
  layersByName = make<core::StringMap>();
  interactiveLayers = make<core::Array>();
  backgroundLayers = make<core::Array>();
  if (layers->size() == 0 && scene) {
    // 650 wide with tiles of 32 gives 20.3, cut to 20 columns. A tile width of zero gives no
    // columns instead of a division by zero.
    const int32_t cols = scene->tileWidth > 0 ? core::truncToInt(sceneWidth / static_cast<double>(scene->tileWidth)) : 0;
    const int32_t rows =
        scene->tileHeight > 0 ? core::truncToInt(sceneHeight / static_cast<double>(scene->tileHeight)) : 0;
    auto tiles = make<models::scene::TileLayer>(0, scene.get(), cols, rows);
    layers->set(0, Dynamic(make<Layer>(0, "default", 0, 1.0, 1.0, 1.0, platform::display::BlendMode::Normal, tiles)));
  }
  // Keyed by order, so the orders must be unique: of two layers with the same order, only the one
  // visited last reaches layersToDraw.
  core::IntMap byOrder;
  int32_t maxOrder = -1;
  for (auto& [id, value] : *layers) {
    auto* layer = value.as<RegularLayer>();
    if (!layer) continue;
    maxOrder = std::max(maxOrder, layer->order);
    byOrder.set(layer->order, value);
    layersByName->set(layer->layerName, value);
    // The lists are filled in the order of the map, not in drawing order. A regular layer of
    // neither kind still takes part in the ordering but enters neither list.
    if (dynamic_cast<Layer*>(layer))
      interactiveLayers->push(value);
    else if (dynamic_cast<BackgroundLayer*>(layer))
      backgroundLayers->push(value);
  }
  if (maxOrder < 0) return;
  // The scene counts from the front; drawing order 0 is the rearmost.
  for (int32_t j = 0; j <= maxOrder; ++j) {
    // Orders may have gaps; an unused number is passed over and leaves the same gap in the drawing
    // order.
    if (!byOrder.exists(j)) continue;
    Dynamic value = byOrder.get(j);
    // With a highest order of 2, orders 0, 1, 2 become 2, 1, 0. The layer's own field and its key
    // in layersToDraw are changed together so that they agree.
    value.as<RegularLayer>()->order = maxOrder - j;
    layersToDraw->set(maxOrder - j, value);
  }
  // An index among the interactive layers, counted from the rear: one layer gives 0, three give 1,
  // four give 2, the front one of the middle pair.
  const int32_t middle = static_cast<int32_t>(interactiveLayers->size() * 0.5);
  int32_t placed = 0;
  bool middleSet = false;
  for (int32_t k = 0; k <= maxOrder; ++k) {
    if (!layersToDraw->exists(k)) continue;
    Dynamic value = layersToDraw->get(k);
    if (auto* background = value.as<BackgroundLayer>()) {
      background->load();
      if (master) master->addChild(core::Ref<BackgroundLayer>(background));
    } else if (auto* layer = value.as<Layer>()) {
      const core::Ref<Layer> held(layer);
      // The first interactive layer met is the rearmost. topLayer below is overwritten at every
      // step instead, so it ends as the frontmost.
      if (placed == 0) bottomLayer = held;
      if (!middleSet && placed == middle) {
        middleLayer = held;
        middleSet = true;
      }
      if (master) master->addChild(held);
      topLayer = held;
      if (layer->tiles) layer->tiles->mountGrid();
      ++placed;
    }
  }
}

// Replaces the region map even when the scene has none, so `regions` is not null afterwards.
// Regions are made with or without physics.
void Engine::loadRegions() {
  regions = make<core::IntMap>();
  if (!scene || !scene->regions) return;
  for (auto& [key, value] : *scene->regions) {
    auto* def = value.as<models::scene::RegionDef>();
    if (!def) continue;
    core::Ref<models::Region> region = models::Region::create(this, def->x, def->y, def->shapes, def->simpleBounds);
    region->setName(def->name);
    // A region is placed by its centre, while the definition gives its left and top edge: x 100
    // with a width of 40 gives 120. The size is read from the created region, hence the second
    // step.
    if (!NO_PHYSICS) region->setXY(region->regionWidth * 0.5 + def->x, region->regionHeight * 0.5 + def->y);
    // An ID of -1 means the definition has none and a new one is drawn. A repeated ID replaces the
    // earlier entry in the map.
    region->ID = def->ID == -1 ? nextRegionID() : def->ID;
    regions->set(region->ID, Dynamic(region));
    if (NO_PHYSICS)
      if (models::actor::Group* group = getGroup(models::GameModel::REGIONS_GROUP_ID)) group->addChild(Dynamic(region));
  }
}

void Engine::loadTerrainRegions() {
  terrainRegions = make<core::IntMap>();
  if (NO_PHYSICS || !scene || !scene->terrainRegions) return;
  for (auto& [key, value] : *scene->terrainRegions) {
    auto* def = value.as<models::scene::TerrainDef>();
    if (!def) continue;
    core::Ref<models::Terrain> terrain =
        models::Terrain::create(this, def->x, def->y, def->shapes, def->groupID, def->fillColor);
    terrain->setName(def->name);
    // Here the position is multiplied by physicsScale before half the width is added: x 5 at a
    // scale of 10 with a width of 40 gives 20 + 50 = 70.
    terrain->setX(terrain->regionWidth * 0.5 + def->x * physicsScale);
    terrain->setY(terrain->regionHeight * 0.5 + def->y * physicsScale);
    terrain->ID = def->ID == -1 ? nextTerrainRegionID() : def->ID;
    terrainRegions->set(terrain->ID, Dynamic(terrain));
  }
}

// Creates the placed actors and only collects them for initActorScripts; the scripts are started
// there, once all of them exist. Then it sorts the children of each interactive layer.
void Engine::loadActors() {
  actorsToCreate = make<core::Array>();
  if (!scene || !scene->actors) return;
  for (auto& [key, value] : *scene->actors)
    if (auto* instance = value.as<ActorInstance>())
      if (Actor* actor = createActor(instance)) actorsToCreate->push(Dynamic(actor));
  if (!interactiveLayers) return;  // written null by name: no layer to order
  // Restores the placed stacking order: a stable sort by the instance's
  // place, an actor without a valid one keeping its current index. One swap
  // per position (the child at i with the child at its place) would leave
  // some orders wrong: places 1, 2, 3, 0 would stack as 2, 1, 0, 3.
  for (const Dynamic& d : interactiveLayers->items()) {
    auto* layer = d.as<Layer>();
    if (!layer) continue;
    platform::display::Sprite& box = *layer->actorContainer;
    const int32_t c = box.numChildren();
    struct Entry {
      int32_t place;
      core::Ref<platform::display::DisplayObject> child;
    };
    std::vector<Entry> order;
    order.reserve(static_cast<size_t>(c));
    for (int32_t i = 0; i < c; ++i) {
      // The whole child list is read before anything moves, so that index i still means the old
      // position.
      core::Ref<platform::display::DisplayObject> child = box.getChildAt(i);
      int32_t place = i;
      if (auto* actor = dynamic_cast<Actor*>(child.get()))
        if (auto* instance = scene->actors->get(actor->ID).as<ActorInstance>();
            instance && instance->orderInLayer >= 0 && instance->orderInLayer < c)
          place = instance->orderInLayer;
      order.push_back({place, std::move(child)});
    }
    // Children A, B, C, D with places 1, 2, 3, 0 end as D, A, B, C. Children with equal places
    // keep their present order.
    std::stable_sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) { return a.place < b.place; });
    // Filling from the lowest index up means that a child comes from position i or later, so those
    // already set are not shifted again.
    for (int32_t i = 0; i < c; ++i) box.setChildIndex(order[static_cast<size_t>(i)].child.get(), i);
  }
}

void Engine::loadCamera() {
  Actor::Args a;
  a.engine = this;
  a.ID = -1;
  a.groupID = models::GameModel::DOODADS_GROUP_ID;
  a.layerID = -1;
  a.width = a.height = 2;
  a.isSensor = true;
  a.isKinematic = true;
  camera = Actor::create(a);
  camera->setName("Camera");
  camera->isCamera = true;
  cameraX = cameraY = 0.0;
}

// Needs the actors of loadActors, since a definition names its bodies by actor ID. A joint whose
// actor or body is not found is traced and left out, and the rest still load.
void Engine::loadJoints() {
  if (NO_PHYSICS || !scene || !scene->joints) return;
  for (auto& [key, value] : *scene->joints) {
    core::Ref<joints::B2JointDef> def = value.asRef<joints::B2JointDef>();
    // Types 4 to 6 pass this range check but have no case below, so they are dropped there without
    // a trace.
    if (!def || def->type < 1 || def->type > 7) continue;
    Actor* one = getActor(def->actor1);
    Actor* two = getActor(def->actor2);
    Body* bodyA = one ? one->body.get() : nullptr;
    Body* bodyB = two ? two->body.get() : nullptr;
    // A joint needs two bodies and a definition of its own kind.
    const auto skipped = [&] { DD_TRACE("Joint " + std::to_string(def->ID) + " skipped"); };
    joints::B2Joint* joint = nullptr;
    switch (def->type) {
      case 1: {
        // The type number and the class must agree, or the cast gives null and the joint is
        // skipped. The hinge's motor speed is passed on with its sign turned, 3 as -3; the sliding
        // joint's is not.
        auto* d = dynamic_cast<joints::B2RevoluteJointDef*>(def.get());
        if (!d || !bodyA || !bodyB) {
          skipped();
          continue;
        }
        // No anchor: the hinge takes body one's centre of mass.
        joint = createHingeJoint(bodyA, bodyB, Dynamic(), d->ID, d->collideConnected, d->enableLimit, d->enableMotor,
                                 d->lowerAngle, d->upperAngle, d->maxMotorTorque, -d->motorSpeed);
        break;
      }
      case 2:
      case 7: {
        auto* d = dynamic_cast<joints::B2LineJointDef*>(def.get());
        if (!d || !bodyA || !bodyB) {
          skipped();
          continue;
        }
        // Wraps the address of the definition's own axis together with `def`, which owns that
        // memory.
        auto axis = box2D::common::ValueRef<B2Vec2>::into(def, &d->localAxisA);
        joint = createSlidingJoint(bodyA, bodyB, Dynamic(axis), d->ID, d->collideConnected, d->enableLimit,
                                   d->enableMotor, d->lowerTranslation, d->upperTranslation, d->maxMotorForce,
                                   d->motorSpeed);
        break;
      }
      case 3:
        if (!bodyA || !bodyB) {
          skipped();
          continue;
        }
        joint = createStickJoint(bodyA, bodyB, def->ID, def->collideConnected);
        break;
      default:
        continue;
    }
    if (joint) joints->set(def->ID, Dynamic(joint));
  }
}

// Swaps in an empty queue before creating anything, so an actor queued during the creation waits
// for the following scene and the loop does not grow. lastCreatedActor ends on the last one made.
void Engine::loadDeferredActors() {
  const core::Ref<core::Array> queue = actorsToCreateInNextScene;
  actorsToCreateInNextScene = make<core::Array>();
  if (!queue) return;
  for (const Dynamic& d : queue->items())
    if (auto* deferred = d.as<models::scene::DeferredActor>())
      behavior::Script::lastCreatedActor = core::Ref<Actor>(
          createActorOfType(deferred->type.get(), deferred->x, deferred->y, deferred->layer));
}

// Takes the list out of the member first: the local reference keeps it alive even if a script
// replaces actorsToCreate during the loop.
void Engine::initActorScripts() {
  const core::Ref<core::Array> created = std::move(actorsToCreate);
  if (!created) return;
  for (const Dynamic& d : created->items())
    if (auto* actor = d.as<Actor>()) actor->initScripts();
}

}  // namespace com::tessary
