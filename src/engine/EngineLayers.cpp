// Layer management: lookups with their fallbacks, the drawing-order table and
// the front, middle and back layers, and inserting, removing and reordering
// the scene's layers.
#include <cstdlib>

#include "box2D/dynamics/B2Body.h"
#include "core/ThrownString.h"
#include "core/Trace.h"
#include "engine/Engine.h"
#include "models/Actor.h"
#include "models/PhysicsMode.h"
#include "models/scene/Layer.h"
#include "models/scene/layers/BackgroundLayer.h"
#include "platform/display/Sprite.h"

namespace com::tessary {

using core::Dynamic;
using models::Actor;
using models::scene::Layer;
using models::scene::layers::BackgroundLayer;
using models::scene::layers::RegularLayer;

// An ID of -1 stands for no layer and gives null without a trace, even with warn set. Another ID
// that finds nothing gives null or the top layer, as warn chooses.
Engine::RegularLayer* Engine::getLayerById(int32_t ID, bool warn) const {
  if (ID == -1) return nullptr;
  if (auto* layer = layers ? layers->get(ID).as<RegularLayer>() : nullptr) return layer;
  if (!warn) return nullptr;
  DD_TRACE("Layer ID \"" + std::to_string(ID) + "\" does not exist");
  DD_TRACE("Assuming top layer");
  // This can still be null, since topLayer is set only once refreshLayers has met an actor layer.
  return topLayer.get();
}

Engine::RegularLayer* Engine::getLayerByName(const std::string& name, bool warn) const {
  if (auto* layer = layersByName ? layersByName->get(name).as<RegularLayer>() : nullptr) return layer;
  if (!warn) return nullptr;
  DD_TRACE("Layer name \"" + name + "\" does not exist");
  DD_TRACE("Assuming top layer");
  return topLayer.get();
}

Engine::Layer* Engine::getLayerByOrder(int32_t position) const {
  switch (position) {
    case FRONT:
      return topLayer.get();
    case MIDDLE:
      return middleLayer.get();
    case BACK:
      return bottomLayer.get();
    default:
      DD_TRACE("Layer order identifier \"" + std::to_string(position) + "\" is not FRONT, MIDDLE, or BACK.");
      DD_TRACE("Assuming top layer");
      return topLayer.get();
  }
}

// A refType of 0 reads ref as an ID, anything else as a name. Leading digits are enough for an ID:
// "12abc" asks for layer 12, and "-1" gives null.
Engine::RegularLayer* Engine::getLayer(int32_t refType, const std::string& ref) const {
  if (refType != 0) return getLayerByName(ref, true);
  // Text that is not a number counts as 0.
  return getLayerById(static_cast<int32_t>(std::strtol(ref.c_str(), nullptr, 10)), true);
}

// An answer of 0 is ambiguous: it means no top layer, but getNextLayerID also hands out 0 as the
// first real ID.
int32_t Engine::getTopLayer() const {
  return topLayer ? topLayer->ID : 0;
}
int32_t Engine::getMiddleLayer() const {
  return middleLayer ? middleLayer->ID : 0;
}
int32_t Engine::getBottomLayer() const {
  return bottomLayer ? bottomLayer->ID : 0;
}

// Layers without an actor container, such as backgrounds, and a null layer count as 0.
int32_t Engine::getNumberOfActorsWithinLayer(RegularLayer* layer) const {
  auto* actorLayer = dynamic_cast<Layer*>(layer);
  return actorLayer ? actorLayer->actorContainer->numChildren() : 0;
}

int32_t Engine::getNumberOfLayers() const {
  return master ? master->numChildren() : 0;
}

int32_t Engine::getOrderOfLayer(RegularLayer* layer) const {
  return layer ? layer->order : 0;
}

// Works only on a layer that sits directly in master. The order is clamped to the existing
// children, so with three layers 7 becomes 2 and -4 becomes 0.
void Engine::moveLayerToOrder(RegularLayer* layer, int32_t order) {
  if (!layer || !master || layer->parent() != master.get()) return;
  if (order < 0) order = 0;
  if (order >= master->numChildren()) order = master->numChildren() - 1;
  if (order == layer->order) return;
  master->setChildIndex(layer, order);
  // Moving one child shifts others too, so their stored orders are rebuilt as well.
  refreshLayers();
}

// Rebuilds the stored orders, the drawing-order table and the bottom, middle and top layers from
// master's child order, which is the source for all of them. Whatever changes master's layers has
// to call this afterwards.
void Engine::refreshLayers() {
  const int32_t n = master ? master->numChildren() : 0;
  // master holds only scene layers; anything else put there (by name) is
  // refused before the bookkeeping changes, which it would leave with a gap
  // in the drawing order.
  for (int32_t i = 0; i < n; ++i)
    if (!dynamic_cast<RegularLayer*>(master->getChildAt(i).get())) throw core::ThrownString("Invalid Cast");
  if (!layersToDraw) layersToDraw = core::make<core::IntMap>();
  // Orders past the last layer name no layer any more.
  // The key list is held: a temporary's list would be gone inside the loop.
  const core::Ref<core::Array> keys = layersToDraw->keysArray();
  for (const Dynamic& key : keys->items())
    if (key.toInt() >= n) layersToDraw->remove(key.toInt());
  if (n == 0) return;
  // Half the number of actor layers, rounded down and counted from the bottom at 0: four layers
  // give index 2, three give 1, one gives 0. The count comes from interactiveLayers, so that list
  // must be up to date before this runs.
  const int32_t middle = static_cast<int32_t>((interactiveLayers ? interactiveLayers->size() : 0) * 0.5);
  int32_t placed = 0;
  bool middleSet = false;
  for (int32_t i = 0; i < n; ++i) {
    auto* layer = static_cast<RegularLayer*>(master->getChildAt(i).get());
    layersToDraw->set(i, Dynamic(layer));
    layer->order = i;
    // Background layers get an order as well, but only actor layers advance placed and can become
    // bottom, middle or top.
    if (auto* actorLayer = dynamic_cast<Layer*>(layer)) {
      if (placed == 0) bottomLayer = core::Ref<Layer>(actorLayer);
      if (!middleSet && placed == middle) {
        middleLayer = core::Ref<Layer>(actorLayer);
        middleSet = true;
      }
      // Overwritten at each actor layer, so the last one met, the frontmost, remains.
      topLayer = core::Ref<Layer>(actorLayer);
      ++placed;
    }
  }
}

// One past the highest ID in use, or 0 with no layers. Gaps are not filled: IDs 0, 2 and 5 give 6,
// though once 5 is removed the answer is 3.
int32_t Engine::getNextLayerID() const {
  int32_t highest = -1;
  if (layers)
    for (auto& [id, value] : *layers)
      if (auto* layer = value.as<RegularLayer>(); layer && layer->ID > highest) highest = layer->ID;
  return highest + 1;
}

void Engine::insertLayer(const Ref<RegularLayer>& layer, int32_t order) {
  if (!layer || !master) return;
  master->addChildAt(layer, order);
  // A layer of neither kind enters no kind list, but is still found by ID and name below.
  if (dynamic_cast<BackgroundLayer*>(layer.get())) {
    if (backgroundLayers) backgroundLayers->push(Dynamic(layer));
  } else if (dynamic_cast<Layer*>(layer.get())) {
    if (interactiveLayers) interactiveLayers->push(Dynamic(layer));
  }
  if (layers) layers->set(layer->ID, Dynamic(layer));
  if (layersByName) layersByName->set(layer->layerName, Dynamic(layer));
  // Comes last because the middle layer is computed from the interactiveLayers list filled above.
  refreshLayers();
}

void Engine::removeLayer(RegularLayer* layer) {
  if (!layer) return;
  const Ref<RegularLayer> held(layer);  // the tables may hold its last reference
  if (master && layer->parent() == master.get()) master->removeChild(layer);
  if (dynamic_cast<BackgroundLayer*>(layer)) {
    if (backgroundLayers) backgroundLayers->remove(Dynamic(held));
  } else if (dynamic_cast<Layer*>(layer)) {
    if (interactiveLayers) interactiveLayers->remove(Dynamic(held));
  }
  if (layers) layers->remove(layer->ID);
  if (layersByName) layersByName->remove(layer->layerName);
  // Closes the gap the layer left in the orders and picks the bottom, middle and top layers again.
  refreshLayers();
}

// Does nothing unless layer is the actor's current one. Leaving the HUD also undoes what
// moveActorToLayer set on entry: the body's always-active state returns to the actor's own
// alwaysSimulate.
void Engine::removeActorFromLayer(Actor* actor, Layer* layer) {
  if (!actor || !layer || actor->layer.get() != layer) return;
  if (layer == hudLayer.get()) {
    if (actor->physicsMode == models::PhysicsMode::NORMAL_PHYSICS && actor->body)
      actor->body->setAlwaysActive(actor->alwaysSimulate);
    actor->isHUD = false;
    actor->cachedLayer = nullptr;
  }
  if (actor->parent() == layer->actorContainer.get()) {
    layer->actorContainer->removeChild(actor);
    actor->layer = nullptr;
  }
}

void Engine::moveActorToLayer(Actor* actor, Layer* layer) {
  if (!actor || !layer || actor->layer.get() == layer) return;
  Layer* from = actor->layer.get();
  // Equal scroll factors leave the flag alone; a difference, or having had no layer, makes
  // postUpdate rebuild the drawing matrix before the next draw.
  if (!from || from->scrollFactorX != layer->scrollFactorX || from->scrollFactorY != layer->scrollFactorY)
    actor->updateMatrix = true;
  if (layer == hudLayer.get()) {
    if (actor->physicsMode == models::PhysicsMode::NORMAL_PHYSICS && actor->body) actor->body->setAlwaysActive(true);
    actor->isHUD = true;
    // Has to be read before removeActorFromLayer below, which clears the actor's layer.
    actor->cachedLayer = actor->layer;
  }
  // The actor may be held only by its old container.
  const core::Ref<Actor> held(actor);
  if (from) removeActorFromLayer(actor, from);
  layer->actorContainer->addChild(held);
  // Set after the removal, which would otherwise reset it to null.
  actor->layer = core::Ref<Layer>(layer);
}

// HUD actors stay where they are, and an actor already on the bottom layer is left untouched by
// moveActorToLayer.
void Engine::sendToBack(Actor* actor) {
  if (actor && !actor->isHUD) moveActorToLayer(actor, bottomLayer.get());
}

void Engine::bringToFront(Actor* actor) {
  if (actor && !actor->isHUD) moveActorToLayer(actor, topLayer.get());
}

namespace {
// The next actor layer from the actor's own in steps of dir, or null.
Layer* nextActorLayer(const core::IntMap* layersToDraw, const Actor& actor, int32_t dir) {
  if (!layersToDraw || !actor.layer) return nullptr;
  // Layers that hold no actors are stepped over: from order 3 going down, with a background at 2
  // and an actor layer at 1, the result is the layer at 1. The walk ends at the first order not in
  // the table, so it relies on refreshLayers numbering without gaps.
  for (int32_t k = actor.layer->order + dir; layersToDraw->exists(k); k += dir)
    if (auto* layer = layersToDraw->get(k).as<Layer>()) return layer;
  return nullptr;
}
}  // namespace

// With no actor layer further back the actor keeps its place; there is no wrapping round to the
// front.
void Engine::sendBackward(Actor* actor) {
  if (!actor || actor->isHUD) return;
  if (Layer* layer = nextActorLayer(layersToDraw.get(), *actor, -1)) moveActorToLayer(actor, layer);
}

void Engine::bringForward(Actor* actor) {
  if (!actor || actor->isHUD) return;
  if (Layer* layer = nextActorLayer(layersToDraw.get(), *actor, 1)) moveActorToLayer(actor, layer);
}

}  // namespace com::tessary
