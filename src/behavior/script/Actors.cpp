// Actor calls: creating, recycling and finding actors, the actor types and
// the groups of the game. Thin forwards to the engine's registries and
// resource lookups; the creating calls remember what they hand out.
#include "behavior/Script.h"
#include "core/ClassBuilder.h"
#include "core/Trace.h"
#include "engine/Data.h"
#include "engine/Engine.h"
#include "models/Actor.h"
#include "models/actor/ActorType.h"
#include "models/actor/Group.h"
#include "models/scene/layers/RegularLayer.h"
#include "utils/LazyStringMap.h"

namespace com::tessary::behavior {

using models::Actor;
using models::actor::ActorType;

namespace {

// The creating calls' result, also the last created actor.
core::Ref<Actor> handOut(Actor* actor) {
  // A null result is stored like any other, so after a call that creates nothing the last created
  // actor is null, not the one made before.
  Script::lastCreatedActor = core::Ref<Actor>(actor);
  return Script::lastCreatedActor;
}

}  // namespace

// Of the calls here, createActor, createRecycledActor and createRecycledActorOnLayer set this,
// through handOut; createActorInNextScene returns nothing and does not go through it.
core::Ref<Actor> Script::getLastCreatedActor() { return lastCreatedActor; }

core::Ref<Actor> Script::createActor(const Type& type, double x, double y, int32_t layerID) {
  return handOut(engine->createActorOfType(type.get(), x, y, layerID));
}

// The engine's pool hands out nothing for a null type: the calls say so as
// creating an actor does.
core::Ref<Actor> Script::createRecycledActor(const Type& type, double x, double y, int32_t position) {
  // The trace does not end the call: the null type still goes to the pool, and the empty result
  // replaces the last created actor.
  if (!type) DD_TRACE("Tried to create actor with null or invalid type.");
  return handOut(engine->getRecycledActorOfType(type.get(), x, y, position));
}

core::Ref<Actor> Script::createRecycledActorOnLayer(const Type& type, double x, double y,
                                                     const SceneLayer& layer) {
  if (!type) DD_TRACE("Tried to create actor with null or invalid type.");
  // A null layer stands for the layer that is on top at the time of the call. The number passed on
  // is a layer's ID, whereas createRecycledActor passes a position to a different engine call.
  const int32_t layerID = layer ? layer->ID : engine->getTopLayer();
  return handOut(engine->getRecycledActorOfTypeOnLayer(type.get(), x, y, layerID));
}

void Script::recycleActor(const core::Ref<Actor>& actor) {
  // A null actor is ignored. Script::lastCreatedActor is not reset here, so it can still refer to
  // the actor just given back.
  if (actor) engine->recycleActor(actor.get());
}

void Script::createActorInNextScene(const Type& type, double x, double y, int32_t layerID) {
  engine->createActorInNextScene(type.get(), x, y, layerID);
}

Script::Type Script::getActorTypeByName(const std::string& name) {
  // The map is shared with other kinds of resource, backgrounds among them, so the result has to
  // be narrowed to an actor type.
  return Data::get().resourceMap->get(name).asRef<ActorType>();
}

Script::Type Script::getActorType(int32_t ID) {
  // The cast gives null when the ID belongs to a resource of another kind, so callers must be
  // ready for a null type.
  return Type(dynamic_cast<ActorType*>(Data::get().resource(ID)));
}

core::Ref<core::Array> Script::getAllActorTypes() { return Data::get().getAllActorTypes(); }

core::Ref<core::Array> Script::getActorsOfType(const Type& type) { return engine->getActorsOfType(type.get()); }

core::Ref<Actor> Script::getActor(int32_t ID) { return core::Ref<Actor>(engine->getActor(ID)); }

core::Ref<models::actor::Group> Script::getActorGroup(int32_t ID) {
  return core::Ref<models::actor::Group>(engine->getGroup(ID, nullptr));
}

void script::registerActors(core::ClassBuilder<Script>& b) {
  using S = Script;
  // Each string is the name a call is reached by, separate from the C++ name: a method can be
  // renamed freely, but changing its string breaks the scripts that use it.
  b.staticMethod("getLastCreatedActor", &S::getLastCreatedActor)
      .staticMethod("createActor", &S::createActor)
      .staticMethod("createRecycledActor", &S::createRecycledActor)
      .staticMethod("createRecycledActorOnLayer", &S::createRecycledActorOnLayer)
      .staticMethod("recycleActor", &S::recycleActor)
      .staticMethod("createActorInNextScene", &S::createActorInNextScene)
      .staticMethod("getActorTypeByName", &S::getActorTypeByName)
      .staticMethod("getActorType", &S::getActorType)
      .staticMethod("getAllActorTypes", &S::getAllActorTypes)
      .staticMethod("getActorsOfType", &S::getActorsOfType)
      .staticMethod("getActor", &S::getActor)
      .staticMethod("getActorGroup", &S::getActorGroup);
}

}  // namespace com::tessary::behavior
