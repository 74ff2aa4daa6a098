// Making actors: from a placement record or from a type at a place, and
// attaching the behaviours of a scene or an actor.
#include <algorithm>
#include <cmath>

#include "behavior/Attribute.h"
#include "behavior/Behavior.h"
#include "behavior/BehaviorInstance.h"
#include "behavior/BehaviorManager.h"
#include "behavior/Script.h"
#include "core/Trace.h"
#include "engine/Data.h"
#include "behavior/Script.h"
#include "engine/Engine.h"
#include "models/Actor.h"
#include "models/PhysicsMode.h"
#include "models/actor/ActorType.h"
#include "models/actor/Group.h"
#include "models/actor/Sprite.h"
#include "models/scene/ActorInstance.h"
#include "utils/LazyIntMap.h"
#include "utils/NullAccess.h"
#include "utils/motion/EasingFunction.h"

namespace com::tessary {

using core::Dynamic;
using core::make;
using models::Actor;
using models::actor::ActorType;
using models::scene::ActorInstance;

// Turns a placement record into a live actor: the arguments are copied over, the actor is made,
// turned and scaled, then entered in the pool, the group, the identifier table and the type list.
// Only a null record gives null. The caller gets a plain pointer, and the references in the tables
// keep the actor alive.
Actor* Engine::createActor(ActorInstance* instance) {
  if (!instance) return nullptr;
  // An engine made by name has no actor tables until a scene is begun: the
  // actor would have nowhere to be kept, and the clean-up could not reach it.
  if (!allActors || !actorsOfType || !recycledActorsOfType) utils::throwNullAccess();
  ActorType* type = instance->actorType.get();
  Actor::Args a;
  a.engine = this;
  a.ID = instance->elementID;
  a.groupID = instance->groupID;
  a.x = instance->x;
  a.y = instance->y;
  a.layerID = instance->layerID;
  a.width = a.height = -1;
  // A resource of another kind under the sprite's identifier counts as none.
  if (type) a.sprite = core::Ref<models::actor::Sprite>(dynamic_cast<models::actor::Sprite*>(Data::get().resource(type->spriteID)));
  a.behaviorValues = instance->behaviorValues;
  a.actorType = instance->actorType;
  // Without a type, or with physics switched off, the actor is created with no body definition.
  a.bodyDef = NO_PHYSICS || !type ? nullptr : type->bodyDef;
  if (type) {
    a.autoScale = type->autoScale;
    a.ignoreGravity = type->ignoreGravity;
    a.physicsMode = type->physicsMode;
  }
  core::Ref<Actor> actor = Actor::create(a);

  // Both read the cached size at the moment of the call and drop the fraction, so a width of 33
  // gives 16.
  const auto centreX = [&] { return core::truncToInt(actor->cacheWidth * 0.5); };
  const auto centreY = [&] { return core::truncToInt(0.5 * actor->cacheHeight); };
  if (instance->angle != 0) {
    // With an offset origin, the origin is moved to the centre for the turn and put back
    // afterwards. The saved origin is cut to whole numbers on the way.
    if (actor->currOffset && (actor->currOffset->x != 0 || actor->currOffset->y != 0)) {
      const int32_t ox = core::truncToInt(actor->currOrigin->x), oy = core::truncToInt(actor->currOrigin->y);
      actor->setOriginPoint(centreX(), centreY());
      actor->setAngle(instance->angle, false);
      actor->setOriginPoint(ox, oy);
    } else {
      actor->setAngle(instance->angle, false);
    }
  }
  if (instance->scaleX != 1 || instance->scaleY != 1) {
    const int32_t cx = centreX(), cy = centreY();
    if (actor->currOrigin && (actor->currOrigin->x != cx || actor->currOrigin->y != cy)) {
      // Scaling about an origin away from the centre must also shift the position. With scaleX 2,
      // origin 10, centre 16 and offset -6, dx is (10 - 16) * 2 + 6 = -6. The shift is then turned
      // by the angle in radians: at 90 degrees, with dy 0, that -6 lands on y and x stays put.
      const double theta = instance->angle * 0.01745329251994278;
      const double dx = (actor->currOrigin->x - cx) * instance->scaleX - actor->currOffset->x;
      const double dy = (actor->currOrigin->y - cy) * instance->scaleY - actor->currOffset->y;
      actor->setX(actor->getX() + std::cos(theta) * dx - std::sin(theta) * dy);
      actor->setY(actor->getY() + std::sin(theta) * dx + std::cos(theta) * dy);
    }
    actor->growTo(instance->scaleX, instance->scaleY, 0, nullptr);
  }
  if (type) actor->setName(type->name);

  const auto listOf = [](core::IntMap& table, int32_t id) {
    if (!table.exists(id)) table.set(id, Dynamic(make<core::Array>()));
    return table.get(id).as<core::Array>();
  };
  // A new actor joins the pool at once, while still in use. The pool lists free and busy actors
  // alike and the recycled flag tells them apart, so recycling needs no push of its own.
  if (type) listOf(*recycledActorsOfType, type->ID)->push(Dynamic(actor));
  if (!type || type->physicsMode != models::PhysicsMode::MINIMAL_PHYSICS)
    if (models::actor::Group* group = getGroup(instance->groupID)) group->addChild(Dynamic(actor));
  // A named identifier raises the counter, so that later generated ones cannot meet it. With
  // nextID at 5, a named 9 moves it to 9 and the next unnamed actor gets 10.
  if (instance->elementID == Actor::UNNAMED_ID)
    actor->ID = ++nextID;
  else
    nextID = std::max(nextID, actor->ID);
  // The identifier is the key here, so it has to be settled first.
  allActors->set(actor->ID, Dynamic(actor));
  actor->internalUpdate(false, 0);
  actor->updateDrawingMatrix();
  if (type && type->ID != -1) listOf(*actorsOfType, type->ID)->push(Dynamic(actor));
  behavior::Script::lastCreatedActor = actor;
  return actor.get();
}

// Wraps the type and place in a temporary record with a fresh identifier and sends it through
// createActor, then starts the scripts and tells the listeners. The position loses its fraction:
// 12.9 becomes 12 and -3.7 becomes -3.
Actor* Engine::createActorOfType(ActorType* type, double x, double y, int32_t layerID) {
  if (!type) {
    DD_TRACE("Tried to create actor with null or invalid type.");
    return nullptr;
  }
  auto instance = make<ActorInstance>(Actor::UNNAMED_ID, core::truncToInt(x), core::truncToInt(y), 1.0, 1.0, layerID,
                                      -1, 0, type->groupID, type->ID, nullptr, false);
  Actor* actor = createActor(instance.get());
  if (!actor) return nullptr;
  // Scripts and listeners may remove the actor, so this reference keeps it alive until the last of
  // them has run.
  const core::Ref<Actor> held(actor);
  actor->initScripts();
  // Both lists are looked up before either runs, so a listener that adds
  // another list does not change who is called.
  core::Ref<core::Array> typeListeners, groupListeners;
  if (whenTypeGroupCreatedListeners) {
    typeListeners = whenTypeGroupCreatedListeners->get(core::Ref<core::Object>(type)).asRef<core::Array>();
    if (models::actor::Group* group = actor->getGroup())
      groupListeners = whenTypeGroupCreatedListeners->get(core::Ref<core::Object>(group)).asRef<core::Array>();
  }
  if (typeListeners) invokeListeners2(typeListeners.get(), Dynamic(held));
  if (groupListeners) invokeListeners2(groupListeners.get(), Dynamic(held));
  return actor;
}

// Builds a new behaviour from each enabled instance and its shared definition, and adds it to the
// manager. Missing values or a missing manager end the call before any script is started.
void Engine::initBehaviors(behavior::BehaviorManager* manager, core::StringMap* values, core::Object* parent,
                           Engine* engine, bool initialise) {
  if (!values || !manager) return;
  for (auto& [key, value] : *values) {
    auto* instance = value.as<behavior::BehaviorInstance>();
    if (!instance || !instance->enabled) continue;
    auto* def = Data::get().behaviors ? Data::get().behaviors->get(instance->behaviorID).as<behavior::Behavior>()
                                      : nullptr;
    if (!def) {
      DD_TRACE("Non-Existent Behavior ID (Init): " + std::to_string(instance->behaviorID));
      continue;
    }
    auto attributes = make<core::StringMap>();
    // Event behaviours first get a new empty container for each list or map attribute, so that no
    // two owners share one. Stored values then replace these by name. With a list "items", a
    // number "speed" and only speed stored as 3, the result is an empty items and speed 3; a
    // behaviour that is not an event gets speed alone.
    if (def->isEvent && def->attributes)
      for (auto& [name, entry] : *def->attributes) {
        auto* attr = entry.as<behavior::Attribute>();
        if (!attr || (attr->type != "list" && attr->type != "map")) continue;
        Dynamic empty = attr->type == "list" ? Dynamic(make<core::Array>()) : Dynamic(make<core::StringMap>());
        attributes->set(name, Dynamic(make<behavior::Attribute>(attr->ID, attr->fieldName, attr->fullName, empty,
                                                                attr->type, Dynamic(), attr->hidden)));
      }
    if (instance->values && def->attributes)
      for (auto& [name, stored] : *instance->values) {
        auto* attr = def->attributes->get(name).as<behavior::Attribute>();
        // A stored value whose attribute is no longer in the definition is dropped.
        if (!attr) continue;
        attributes->set(name, Dynamic(make<behavior::Attribute>(attr->ID, attr->fieldName, attr->fullName, stored,
                                                                attr->type, Dynamic(), attr->hidden)));
      }
    manager->add(make<behavior::Behavior>(parent, engine, def->ID, def->name, def->classname, true, false, attributes,
                                          def->type, def->isEvent));
  }
  // Scripts start only once the whole set has been added. With false, starting them is left to the
  // caller.
  if (initialise) manager->initScripts();
}

}  // namespace com::tessary
