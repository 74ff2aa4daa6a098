// Scene-wide things reached by name or number: game attributes, the current
// scene's groups, a few physics and layer settings, and the conversion
// between pixels and physics units.
#include "behavior/BehaviorManager.h"
#include "box2D/common/math/B2Vec2.h"
#include "box2D/dynamics/B2World.h"
#include "engine/Engine.h"
#include "models/Actor.h"
#include "models/GameModel.h"
#include "models/actor/Group.h"
#include "models/scene/layers/RegularLayer.h"

namespace com::tessary {

using core::Dynamic;

// Without a behavior manager the caller gets an empty Dynamic, the same answer say and shout give,
// so a missing manager is no error.
core::Dynamic Engine::getValue(const std::string& behaviorName, const std::string& attributeName) const {
  return behaviors ? behaviors->getAttribute(behaviorName, attributeName) : core::Dynamic();
}

void Engine::setValue(const std::string& behaviorName, const std::string& attributeName, const core::Dynamic& value) {
  if (behaviors) behaviors->setAttribute(behaviorName, attributeName, value);
}

core::Dynamic Engine::say(const std::string& behaviorName, const std::string& msg, const core::Ref<core::Array>& args) {
  return behaviors ? behaviors->call2(behaviorName, msg, args) : core::Dynamic();
}

core::Dynamic Engine::shout(const std::string& msg, const core::Ref<core::Array>& args) {
  return behaviors ? behaviors->call(msg, args) : core::Dynamic();
}

void Engine::setGameAttribute(const std::string& name, const Dynamic& value) {
  if (gameAttributes) gameAttributes->set(name, value);
}

Dynamic Engine::getGameAttribute(const std::string& name) const {
  return gameAttributes ? gameAttributes->get(name) : Dynamic();
}

// The inherit ID is swapped for the actor's own group only when an actor is passed; otherwise it
// is looked up as it stands. The result can be null, so callers must test it.
models::actor::Group* Engine::getGroup(int32_t ID, models::Actor* actor) const {
  if (ID == models::GameModel::INHERIT_GROUP_ID && actor) ID = actor->getGroupID();
  return groups ? groups->get(ID).as<models::actor::Group>() : nullptr;
}

// A name with no group falls back to the actors group, which is still null when the group table is
// missing.
models::actor::Group* Engine::getGroupByName(const std::string& name) const {
  if (auto* group = reverseGroups ? reverseGroups->get(name).as<models::actor::Group>() : nullptr)
    return group;
  return getGroup(models::GameModel::ACTORS_GROUP_ID);
}

// The flag lives on the current world: with no world the call is lost and not remembered for a
// later one.
void Engine::enableGlobalSleeping() {
  if (world) world->m_allowSleep = true;
}

void Engine::disableGlobalSleeping() {
  if (world) world->m_allowSleep = false;
}

// Scene pixels, added outside the view. Each update reads them anew for the world's screen box and
// the actors' on-screen test, so a change counts from the next step.
void Engine::setOffscreenTolerance(int32_t top, int32_t left, int32_t bottom, int32_t right) {
  paddingTop = top;
  paddingLeft = left;
  paddingBottom = bottom;
  paddingRight = right;
}

void Engine::setScrollFactor(int32_t layerID, double x, std::optional<double> y) {
  setLayerScrollFactor(getLayerById(layerID), x, y);
}

// A missing y follows x: 0.5 alone sets both factors to 0.5, while an explicit y of 0 is kept.
void Engine::setLayerScrollFactor(RegularLayer* layer, double x, std::optional<double> y) {
  if (!layer) return;
  layer->scrollFactorX = x;
  layer->scrollFactorY = y.value_or(x);
}

// Converts in place and returns the same vector, so the pixel values are gone afterwards and a
// second call divides again. With a physicsScale of 10, (50, 20) becomes (5, 2).
box2D::common::math::B2Vec2& Engine::vToPhysicalUnits(box2D::common::math::B2Vec2& v) {
  v.x /= physicsScale;
  v.y /= physicsScale;
  return v;
}

box2D::common::math::B2Vec2& Engine::vToPixelUnits(box2D::common::math::B2Vec2& v) {
  v.x *= physicsScale;
  v.y *= physicsScale;
  return v;
}

}  // namespace com::tessary
