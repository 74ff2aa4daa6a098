// Who an actor is and where it is drawn (identity, group, layer and the
// order inside it), pausing, anchoring to the screen, simulation off screen
// and dying.
#include "behavior/Behavior.h"
#include "behavior/BehaviorManager.h"
#include "behavior/Script.h"
#include "box2D/dynamics/B2Body.h"
#include "engine/Engine.h"
#include "models/Actor.h"
#include "models/PhysicsMode.h"
#include "models/actor/ActorTweenProperties.h"
#include "models/actor/ActorType.h"
#include "models/actor/Group.h"
#include "models/scene/Layer.h"

namespace com::tessary::models {

using core::Dynamic;
using core::Ref;

// ---- identity and group ----

int32_t Actor::getGroupID() const {
  // In normal physics the body's group wins over the actor's own field, so a body put into another
  // group changes the answer at once. The field counts in the simple modes, and in normal mode
  // while there is no body.
  if (physicsMode == PhysicsMode::NORMAL_PHYSICS && body) return body->groupID;
  return groupID;
}

actor::Group* Actor::getGroup() const {
  if (!engine || !engine->groups) return nullptr;
  // Goes through getGroupID and not the field, so the group found is the one the body is in.
  return engine->groups->get(getGroupID()).as<actor::Group>();
}

// An actor without a type counts as not pausable, so pause and unpause both return at once for it.
bool Actor::isPausable() const { return type && type->pausable; }

// ---- layer ----

int32_t Actor::getLayerID() const { return layer ? layer->ID : -1; }
std::string Actor::getLayerName() const { return layer ? layer->layerName : std::string(); }
int32_t Actor::getLayerOrder() const { return layer ? layer->order : -1; }

int32_t Actor::getZIndex() const {
  // -1 means there is no place to report: the actor has no layer or is not a child of anything.
  // Otherwise the index counts from 0 at the bottom.
  if (!layer || !parent()) return -1;
  return parent()->getChildIndex(this);
}

void Actor::moveToLayer(const Dynamic& target) {
  if (isHUD || !engine) return;
  if (auto* l = target.as<scene::Layer>()) engine->moveActorToLayer(this, l);
}

void Actor::bringToFront() {
  if (isHUD || !engine) return;
  engine->bringToFront(this);
  // The parent is read after the engine call, so if that call gave the actor a new parent, it is
  // the new one whose child order is changed.
  if (auto* p = parent()) p->setChildIndex(this, p->numChildren() - 1);
}

void Actor::sendToBack() {
  if (isHUD || !engine) return;
  engine->sendToBack(this);
  if (auto* p = parent()) p->setChildIndex(this, 0);
}

void Actor::bringForward() {
  if (isHUD || !engine) return;
  engine->bringForward(this);
}

void Actor::sendBackward() {
  if (isHUD || !engine) return;
  engine->sendBackward(this);
}

void Actor::moveToTop() {
  // Unlike bringToFront this touches the child list alone, so it also works for HUD actors and
  // without an engine.
  if (auto* p = parent()) p->setChildIndex(this, p->numChildren() - 1);
}

void Actor::moveToBottom() {
  if (auto* p = parent()) p->setChildIndex(this, 0);
}

void Actor::moveUp() {
  auto* p = parent();
  if (!p) return;
  const int i = p->getChildIndex(this);
  if (i < p->numChildren() - 1) p->setChildIndex(this, i + 1);
}

void Actor::moveDown() {
  auto* p = parent();
  if (!p) return;
  const int i = p->getChildIndex(this);
  if (i > 0) p->setChildIndex(this, i - 1);
}

void Actor::setZIndex(int32_t index) {
  auto* p = parent();
  if (!p) return;
  const int n = p->numChildren();
  // Held to the valid slots: with 5 children an index of 9 becomes 4, and -2 becomes 0.
  int i = index < n ? index : n - 1;
  if (i < 0) i = 0;
  p->setChildIndex(this, i);
}

// ---- pause ----

namespace {
template <class F>
void forEachScript(behavior::BehaviorManager* manager, F f) {
  if (!manager || !manager->behaviors) return;
  for (size_t i = 0; i < manager->behaviors->size(); ++i)
    if (auto* b = (*manager->behaviors)[i].as<behavior::Behavior>())
      if (b->script) f(*b->script);
}
}  // namespace

void Actor::pause() {
  if (!isPausable()) return;
  // Tweens are stopped one by one, on the actor and in each script, because the paused flag halts
  // just the code that tests it, as internalUpdate does.
  if (tweenProps) tweenProps->pause();
  forEachScript(behaviors.get(), [](behavior::Script& s) { s.pauseTweens(); });
  paused = true;
  if (physicsMode == PhysicsMode::NORMAL_PHYSICS && body) body->setPaused(true);
}

void Actor::unpause() {
  if (!isPausable()) return;
  if (tweenProps) tweenProps->unpause();
  forEachScript(behaviors.get(), [](behavior::Script& s) { s.unpauseTweens(); });
  paused = false;
  if (physicsMode == PhysicsMode::NORMAL_PHYSICS && body) body->setPaused(false);
}

// ---- anchoring and simulation ----

void Actor::anchorToScreen() {
  if (isHUD || !engine || !engine->hudLayer) return;
  engine->moveActorToLayer(this, engine->hudLayer.get());
}

void Actor::unanchorFromScreen() {
  if (!isHUD || !engine) return;
  // cachedLayer is the way back, so it must still hold the right layer when this runs.
  engine->moveActorToLayer(this, cachedLayer.get());
}

void Actor::makeAlwaysSimulate(bool alsoBody) {
  // Once the flag is set, alsoBody of a later call is not looked at until makeSometimesSimulate
  // clears it.
  if (alwaysSimulate) return;
  if (physicsMode == PhysicsMode::NORMAL_PHYSICS && alsoBody && body) {
    body->setAlwaysActive(true);
    body->setActive(true);
    // A body the world switched off off screen was also put to sleep, and an
    // always-active body is never woken by the screen again: without this it
    // would hang where it was.
    body->setAwake(true);
  }
  alwaysSimulate = true;
}

void Actor::makeSometimesSimulate(bool alsoBody) {
  if (!alwaysSimulate) return;
  if (physicsMode == PhysicsMode::NORMAL_PHYSICS && alsoBody && body) {
    body->setAlwaysActive(false);
    body->setActive(false);
  }
  alwaysSimulate = false;
}

// ---- dying ----

void Actor::die() {
  // A second call (say from a collision listener) would run the death
  // listeners again, counting one death twice.
  if (dying || dead || recycled) return;
  // Set before the listeners run, so one that calls die again returns at the test above.
  dying = true;
  // Both lists are fetched and held before the first listener runs, so a listener that edits the
  // map cannot free a list still to be called.
  Ref<core::Array> typeList, groupList;
  if (engine && engine->whenTypeGroupDiesListeners) {
    if (type) typeList = engine->whenTypeGroupDiesListeners->get(type).asRef<core::Array>();
    if (actor::Group* g = getGroup())
      groupList = engine->whenTypeGroupDiesListeners->get(Ref<core::Object>(g)).asRef<core::Array>();
  }
  const Ref<Actor> self(this);  // a listener may drop the last other reference
  Ref<core::Array> killed = whenKilledListeners;
  Engine::invokeListeners(killed.get());
  Engine::invokeListeners2(typeList.get(), Dynamic(self));
  Engine::invokeListeners2(groupList.get(), Dynamic(self));
  // Comes last: the killed listeners must have run before the actor lets go of its listeners.
  removeAllListeners();
}

}  // namespace com::tessary::models
