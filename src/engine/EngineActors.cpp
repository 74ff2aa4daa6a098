// The actor registry: lookups by identifier and type, removal for good, and
// recycling into the per-type pools that hand the same actors out again.
#include "behavior/TimedTask.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2BodyDef.h"
#include "box2D/dynamics/B2ContactListener.h"
#include "box2D/dynamics/B2World.h"
#include "box2D/dynamics/contacts/B2Contact.h"
#include "box2D/dynamics/contacts/B2ContactEdge.h"
#include "core/Trace.h"
#include <cmath>
#include "behavior/Script.h"
#include "engine/Engine.h"
#include "graphics/G.h"
#include "models/Actor.h"
#include "models/PhysicsMode.h"
#include "models/Region.h"
#include "models/actor/ActorType.h"
#include "models/actor/Group.h"
#include "models/scene/DeferredActor.h"
#include "models/scene/Layer.h"
#include "platform/sys/Timer.h"

namespace com::tessary {

using box2D::dynamics::B2Body;
using box2D::dynamics::B2World;
using core::Dynamic;
using core::Ref;
using models::Actor;
using models::actor::ActorType;

namespace {

// Takes a pooled body out of the world's body list (the world steps only
// the bodies on it) or puts it back at the head.
void unlinkBody(B2World& w, B2Body& b) {
  // The list itself holds references to its bodies, so relinking the neighbours could free this
  // one halfway through.
  const Ref<B2Body> keep(&b);
  if (b.m_prev) b.m_prev->m_next = b.m_next;
  if (b.m_next) b.m_next->m_prev = b.m_prev;
  if (w.m_bodyList.get() == &b) w.m_bodyList = b.m_next;
  // Clearing both links is what makes linked() answer false afterwards.
  b.m_prev = nullptr;
  b.m_next = nullptr;
  --w.m_bodyCount;
}

// The body must not be on the list already, or the links and the count would go wrong. Linking C
// into A, B gives C, A, B and raises the count from 2 to 3.
void linkBody(B2World& w, B2Body& b) {
  b.m_prev = nullptr;
  b.m_next = w.m_bodyList;
  if (w.m_bodyList) w.m_bodyList->m_prev = &b;
  w.m_bodyList = Ref<B2Body>(&b);
  ++w.m_bodyCount;
}

// The only body on the list has no neighbours, so the head must be compared as well.
bool linked(const B2World& w, const B2Body& b) { return b.m_prev || b.m_next || w.m_bodyList.get() == &b; }

}  // namespace

// Gives null for an unknown identifier and also for a recycled actor, which is out of this table
// until it is reused.
Actor* Engine::getActor(int32_t ID) const { return allActors ? allActors->get(ID).as<Actor>() : nullptr; }

// Does not return null. A known type gives the engine's own list, not a copy, and recycled actors
// are still in it; otherwise the caller gets a new empty list that is not registered anywhere.
Ref<core::Array> Engine::getActorsOfType(ActorType* type) {
  if (!type) {
    DD_TRACE("Error: getActorsOfType was passed a null type");
    return core::make<core::Array>();
  }
  auto list = actorsOfType ? actorsOfType->get(type->ID).asRef<core::Array>() : nullptr;
  return list ? list : core::make<core::Array>();
}

// Unlike getActorsOfType this can return null. The list also holds actors in use, so check the
// recycled flag of an entry.
Ref<core::Array> Engine::getRecycledActorsOfType(ActorType* type) {
  if (!type || !recycledActorsOfType) return nullptr;
  return recycledActorsOfType->get(type->ID).asRef<core::Array>();
}

// An actor without a body leaves the regions that hold it: no contact of
// its own would tell them.
void Engine::leaveRegions(Actor& actor) {
  if (actor.body || !regions) return;
  for (auto& entry : *regions)
    if (auto* region = entry.second.as<models::Region>())
      if (region->containsActor(&actor)) region->removeActor(&actor);
}

// Takes the actor out of the tables, its layer and its group and destroys it. The pool is not
// touched here: optimizePool removes the entry itself before calling.
void Engine::removeActor(Actor* actor) {
  if (!actor) return;
  // The tables may hold the last references, so the actor is held until the end of the call.
  const Ref<Actor> keep(actor);
  leaveRegions(*actor);
  if (allActors) allActors->remove(actor->ID);
  removeActorFromLayer(actor, actor->layer.get());
  if (models::actor::Group* group = actor->getGroup()) group->removeChild(Dynamic(keep));
  actor->destroy();
  if (actor->type && actor->typeID != -1 && actorsOfType)
    if (auto* list = actorsOfType->get(actor->typeID).as<core::Array>()) list->remove(Dynamic(keep));
}

// Retires an actor without destroying it: listeners are told, its state is reset, and it leaves
// its layer and the identifier table. It stays in the pool and the type list, ready for
// getRecycledActorOfTypeOnLayer. A second call on a recycled actor does nothing.
void Engine::recycleActor(Actor* actor) {
  if (!actor || actor->recycled) return;
  const Ref<Actor> keep(actor);
  Ref<core::Array> typeList, groupList;
  if (whenTypeGroupDiesListeners) {
    if (actor->type) typeList = whenTypeGroupDiesListeners->get(actor->type).asRef<core::Array>();
    if (models::actor::Group* g = actor->getGroup())
      groupList = whenTypeGroupDiesListeners->get(Ref<core::Object>(g)).asRef<core::Array>();
  }
  Ref<core::Array> killed = actor->whenKilledListeners;
  // The listeners run before any reset, so they still see the actor at its place, with its layer
  // and body.
  invokeListeners(killed.get());
  invokeListeners2(typeList.get(), Dynamic(keep));
  invokeListeners2(groupList.get(), Dynamic(keep));

  if (actor->isHUD) actor->unanchorFromScreen();
  if (actor->alwaysSimulate) actor->makeSometimesSimulate(false);
  actor->firstMove = false;
  actor->setXY(1000000, 1000000, false, true);
  actor->colX = actor->colY = 1000000;
  actor->recycled = true;
  actor->killLeaveScreen = false;
  actor->lastScreenState = actor->lastSceneState = false;
  actor->cancelTweens();
  actor->clearFilters();
  actor->resetBlendMode();
  actor->setAlpha(1);
  actor->realScaleX = actor->realScaleY = 1;
  actor->switchToDefaultAnimation();
  actor->disableActorDrawing();
  actor->removeAttachedImages();

  const bool normal = actor->physicsMode == models::PhysicsMode::NORMAL_PHYSICS;
  if (normal && actor->body) {
    // The contacts are collected with references first, because handling one may change the body's
    // contact list during the walk.
    std::vector<Ref<box2D::dynamics::contacts::B2Contact>> ending;
    for (auto* edge = actor->body->getContactList(); edge; edge = edge->next)
      if (edge->contact) ending.emplace_back(edge->contact);
    for (auto& c : ending) box2D::dynamics::B2ContactListener::endContact(c.get());
  }
  actor->removeAllListeners();
  actor->resetListeners();
  removeActorFromLayer(actor, actor->layer.get());
  if (normal && actor->body) {
    B2Body& b = *actor->body;
    b.setActive(false);
    b.setAwake(false);
    if (actor->type && actor->type->bodyDef) b.setBullet(actor->type->bodyDef->bullet);
    // The test keeps the body count right: unlinking a body that is already off the list would
    // lower it twice.
    if (world && b.getWorld() == world.get() && linked(*world, b)) unlinkBody(*world, b);
  }
  actor->xSpeed = actor->ySpeed = actor->rSpeed = 0;
  actor->continuousCollision = false;

  // The actor's timed tasks go with it.
  if (tasks) {
    auto& items = tasks->items();
    // Walking backwards means an erase shifts only entries already visited. The test before the
    // decrement also ends the loop at once for an empty list, where an unsigned index could not go
    // below zero.
    for (size_t i = items.size(); i-- > 0;)
      if (auto* task = items[i].as<behavior::TimedTask>(); task && task->actor.get() == actor)
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
  }
  leaveRegions(*actor);
  if (allActors) allActors->remove(actor->ID);
}

// Reuses the first free actor of the type, or makes a new one when none is free. A reused actor
// keeps its identifier and is reset before its scripts and the created listeners run, so both
// paths end with the same announcements.
Actor* Engine::getRecycledActorOfTypeOnLayer(ActorType* type, double x, double y, int32_t layerID) {
  if (!type || !recycledActorsOfType) return nullptr;
  if (!recycledActorsOfType->exists(type->ID)) recycledActorsOfType->set(type->ID, Dynamic(core::make<core::Array>()));
  Ref<core::Array> pool = recycledActorsOfType->get(type->ID).asRef<core::Array>();
  Ref<Actor> actor;
  for (const Dynamic& d : pool->items())
    if (auto* a = d.as<Actor>(); a && a->recycled) {
      actor = Ref<Actor>(a);
      break;
    }
  if (!actor) return createActorOfType(type, x, y, layerID);

  actor->createTime = platform::sys::getTimer();
  if (allActors) allActors->set(actor->ID, Dynamic(actor));
  actor->dead = actor->dying = actor->recycled = actor->killLeaveScreen = false;
  actor->switchToDefaultAnimation();
  actor->enableAllBehaviors();
  const bool normal = actor->physicsMode == models::PhysicsMode::NORMAL_PHYSICS;
  if (normal && actor->body) {
    B2Body& b = *actor->body;
    b.setActive(true);
    b.setAwake(true);
    // Undoes the unlinking done by recycleActor, so that the world steps the body again.
    if (world && b.getWorld() == world.get() && !linked(*world, b)) linkBody(*world, b);
  }
  // A new registry, so that values from the actor's former use do not carry over.
  actor->registry = core::make<core::StringMap>();
  actor->enableActorDrawing();
  actor->setXY(x, y, false, true);
  if (normal) {
    actor->colX = x;
    actor->colY = y;
  }
  actor->setAngle(0, false);
  actor->setIgnoreGravity(actor->defaultGravity);
  actor->setAlpha(1);
  actor->realScaleX = actor->realScaleY = 1;
  if (actor->bodyDef) actor->continuousCollision = actor->bodyDef->bullet;
  actor->updateDrawingMatrix(true);
  // An identifier that matches no layer skips the move.
  if (auto* layer = dynamic_cast<models::scene::Layer*>(getLayerById(layerID))) moveActorToLayer(actor.get(), layer);
  // Scripts start after the resets above, which would otherwise overwrite what they set.
  actor->initScripts();
  Ref<core::Array> typeList, groupList;
  if (whenTypeGroupCreatedListeners) {
    typeList = whenTypeGroupCreatedListeners->get(actor->type).asRef<core::Array>();
    if (models::actor::Group* g = actor->getGroup())
      groupList = whenTypeGroupCreatedListeners->get(Ref<core::Object>(g)).asRef<core::Array>();
  }
  invokeListeners2(typeList.get(), Dynamic(actor));
  invokeListeners2(groupList.get(), Dynamic(actor));
  return actor.get();
}

// Takes a layer by its order and turns it into an identifier, or -1 when there is none. In a
// paused engine the new arrival is paused too, after its drawing matrix has been brought up to
// date.
Actor* Engine::getRecycledActorOfType(ActorType* type, double x, double y, int32_t layerConst) {
  models::scene::Layer* layer = getLayerByOrder(layerConst);
  Actor* actor = getRecycledActorOfTypeOnLayer(type, x, y, layer ? layer->ID : -1);
  if (actor && paused) {
    actor->updateDrawingMatrix();
    actor->pause();
  }
  return actor;
}

// Destroys the free actors of each pool and leaves those in use: a pool of five with two recycled
// ends with three.
void Engine::optimizePool() {
  if (!recycledActorsOfType) return;
  for (auto& entry : *recycledActorsOfType) {
    Ref<core::Array> pool = entry.second.asRef<core::Array>();
    if (!pool) continue;
    // Gathered first, since removing from the pool while walking it would upset the loop.
    std::vector<Ref<Actor>> free;
    for (const Dynamic& d : pool->items())
      if (auto* a = d.as<Actor>(); a && a->recycled) free.emplace_back(a);
    for (auto& a : free) {
      pool->remove(Dynamic(a));
      // The pooled body goes back on the world's list first, so that its
      // destruction takes it off again (the count stays that of the list).
      if (a->body && world && a->body->getWorld() == world.get() && !linked(*world, *a->body))
        linkBody(*world, *a->body);
      removeActor(a.get());
    }
  }
}

// Only queues the request. The record holds a reference to the type, and the queue is made on
// first use.
void Engine::createActorInNextScene(ActorType* type, double x, double y, int32_t layer) {
  if (!actorsToCreateInNextScene) actorsToCreateInNextScene = core::make<core::Array>();
  actorsToCreateInNextScene->push(
      Dynamic(core::make<models::scene::DeferredActor>(Ref<ActorType>(type), x, y, layer)));
}

// Runs the drawing listeners of each actor on a layer, with the shared graphics object pointed at
// that layer's overlay and at the actor's position. The actors are collected beforehand, so
// listeners may add or remove actors without disturbing the table walk.
void Engine::drawActors() {
  if (!g || !allActors) return;
  // Taken from the member for the pass, so that a listener drawing a frame
  // of its own finds it empty.
  std::vector<Ref<Actor>> drawing;
  drawing.swap(drawing_);
  for (auto& entry : *allActors)
    if (auto* a = entry.second.as<Actor>();
        a && a->layer && a->whenDrawingListeners && !a->whenDrawingListeners->empty())
      drawing.emplace_back(a);
  for (const Ref<Actor>& a : drawing) {
    // An earlier listener may have taken the actor off its layer.
    if (!a->layer) continue;
    g->graphics = a->layer->overlay;
    g->drawActor = true;
    g->actor = a;
    double x = a->colX, y = a->colY;
    if (a->smoothMove) {
      const double ox = a->currOffset ? a->currOffset->x : 0, oy = a->currOffset ? a->currOffset->y : 0;
      // The smooth position is that of the centre, so half the size and the offset are taken off
      // to reach the corner. With drawX 100, width 33 and offset 4, x is 100 - 16 - 4 = 80.
      x = a->drawX - core::truncToInt(std::floor(a->cacheWidth * 0.5)) - ox;
      y = a->drawY - core::truncToInt(std::floor(a->cacheHeight * 0.5)) - oy;
    }
    g->x = x * g->scaleX;
    g->y = y * g->scaleY;
    // Reset for each actor, so that settings made by one listener do not reach the next actor.
    g->resetGraphicsSettings();
    // Holds the list while it runs, as a listener may recycle the actor and drop it.
    const Ref<core::Array> listeners = a->whenDrawingListeners;
    invokeListeners4(listeners.get(), Dynamic(g), Dynamic(0), Dynamic(0));
  }
  // Clearing lets go of the actors, and swapping back keeps the allocated space for the next pass.
  drawing.clear();
  drawing_.swap(drawing);
}

}  // namespace com::tessary
