// Physics calls: gravity in the world's own units, continuous collision (the
// world's sweep and the bullet bodies of actors) and unit conversion.
#include "behavior/Script.h"
#include "core/ClassBuilder.h"
#include "box2D/common/ValueRef.h"
#include "box2D/common/math/B2Vec2.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2World.h"
#include "engine/Engine.h"
#include "models/Actor.h"

namespace com::tessary::behavior {

using box2D::common::ValueRef;
using box2D::common::math::B2Vec2;
using box2D::dynamics::B2World;

// The engine's own numbers are set even without a world, so getGravity can answer from them later.
void Script::setGravity(double x, double y) {
  engine->gravityX = x;
  engine->gravityY = y;
  if (B2World* world = engine->world.get()) {
    // The world keeps the vector it is given; this one owns its storage.
    auto gravity = core::make<ValueRef<B2Vec2>>(B2Vec2(x, y));
    // The order matters: the world is pointed at the new vector before the old owner is replaced,
    // so it never refers to storage already released.
    world->setGravity(gravity->get());
    world->m_gravityOwner = gravity;
  }
}

core::Ref<ValueRef<B2Vec2>> Script::getGravity() {
  if (B2World* world = engine->world.get(); world && world->getGravity()) {
    // The owner is returned only if the world still uses its vector; if the world was given
    // another since, that one is wrapped instead.
    if (auto* owner = dynamic_cast<ValueRef<B2Vec2>*>(world->m_gravityOwner.get());
        owner && owner->get() == world->getGravity())
      return core::Ref<ValueRef<B2Vec2>>(owner);
    return ValueRef<B2Vec2>::into(engine->world, world->getGravity());
  }
  // Without a world one shared object is refilled and returned, so a later call overwrites the
  // values an earlier caller still holds.
  dummyVec->value() = B2Vec2(engine->gravityX, engine->gravityY);
  return dummyVec;
}

void Script::enableContinuousCollisions() { B2World::m_continuousPhysics = true; }
double Script::toPhysicalUnits(double value) { return Engine::toPhysicalUnits(value); }
double Script::toPixelUnits(double value) { return Engine::toPixelUnits(value); }

// Without physics the actor's own flag is set, for mode 1 only; otherwise the body of a mode 0
// actor becomes a bullet. The world's sweep is switched on even if the actor does not qualify.
void Script::makeActorNotPassThroughTerrain(const Ref<models::Actor>& actor) {
  if (Engine::NO_PHYSICS) {
    if (actor && actor->physicsMode == 1) actor->continuousCollision = true;
    return;
  }
  B2World::m_continuousPhysics = true;
  if (actor && actor->physicsMode == 0 && actor->body) actor->body->setBullet(true);
}

void Script::makeActorPassThroughTerrain(const Ref<models::Actor>& actor) {
  if (Engine::NO_PHYSICS) {
    if (actor && actor->physicsMode == 1) actor->continuousCollision = false;
    return;
  }
  if (!actor || actor->physicsMode != 0 || !actor->body) return;
  // The actor's own mark is cleared first, or the search below would find it and the sweep would
  // never be switched off.
  actor->body->setBullet(false);
  if (engine->allActors)
    for (const auto& entry : *engine->allActors) {
      auto* other = entry.second.as<models::Actor>();
      if (other && other->body && other->body->isBullet()) return;
    }
  // Reached only when no bullet is left. With bullets A and B, releasing A keeps the sweep on and
  // releasing B ends it, even if enableContinuousCollisions had asked for it.
  B2World::m_continuousPhysics = false;
}

void script::registerPhysics(core::ClassBuilder<Script>& b) {
  using S = Script;
  b.staticMethod("setGravity", &S::setGravity)
      .staticMethod("getGravity", &S::getGravity)
      .staticMethod("enableContinuousCollisions", &S::enableContinuousCollisions)
      .staticMethod("toPhysicalUnits", &S::toPhysicalUnits)
      .staticMethod("toPixelUnits", &S::toPixelUnits)
      .staticMethod("makeActorNotPassThroughTerrain", &S::makeActorNotPassThroughTerrain)
      .staticMethod("makeActorPassThroughTerrain", &S::makeActorPassThroughTerrain);
}

}  // namespace com::tessary::behavior
