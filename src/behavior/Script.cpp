// The class core of Script: construction, the hooks, the name map, the
// attribute tweens, the statics and the by-name registration, which hands on
// to each family's file.
#include "behavior/Script.h"

#include "behavior/Behavior.h"
#include "behavior/BehaviorManager.h"
#include "box2D/common/ValueRef.h"
#include "box2D/common/math/B2Vec2.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2Fixture.h"
#include "box2D/dynamics/joints/B2Joint.h"
#include "core/ClassBuilder.h"
#include "core/Reflect.h"
#include "core/Trace.h"
#include "engine/Engine.h"
#include "models/Actor.h"
#include "models/Region.h"
#include "models/Terrain.h"
#include "models/actor/Collision.h"
#include "models/actor/Group.h"
#include "utils/PointObject.h"
#include "utils/motion/OwnerLink.h"
#include "utils/motion/TweenFloat.h"
#include "utils/motion/TweenManager.h"

namespace com::tessary::behavior {

using core::Dynamic;
using utils::motion::TweenFloat;
using utils::motion::TweenManager;

DD_DEFINE_CLASS(Script, "com.tessary.behavior.Script")

// ---- statics ----

Engine* Script::engine = nullptr;
// These four references keep the objects alive until another takes their place or resetStatics
// clears them.
core::Ref<models::Actor> Script::lastCreatedActor;
core::Ref<box2D::dynamics::joints::B2Joint> Script::lastCreatedJoint;
core::Ref<models::Region> Script::lastCreatedRegion;
core::Ref<models::Terrain> Script::lastCreatedTerrainRegion;
double Script::mpx = 0;
double Script::mpy = 0;
double Script::mrx = 0;
double Script::mry = 0;
core::Ref<box2D::common::ValueRef<box2D::common::math::B2Vec2>> Script::dummyVec =
    core::make<box2D::common::ValueRef<box2D::common::math::B2Vec2>>();
bool Script::imageApiAutoscale = true;
platform::geom::Rectangle Script::dummyRect(0, 0, 1, 1);
core::Ref<utils::PointObject> Script::dummyPoint = core::make<utils::PointObject>(0, 0);

// Drops the engine pointer and the held objects and restores the plain values. The scratch objects
// dummyVec, dummyRect and dummyPoint keep whatever was last written to them, so code must not
// count on fresh ones after a reset.
void Script::resetStatics() {
  engine = nullptr;
  lastCreatedActor = nullptr;
  lastCreatedJoint = nullptr;
  lastCreatedRegion = nullptr;
  lastCreatedTerrainRegion = nullptr;
  mpx = mpy = mrx = mry = 0;
  imageApiAutoscale = true;
}

// ---- construction and hooks ----

Script::Script()
    : propertyChangeListeners(core::make<core::StringMap>()),
      equalityPairs(core::make<core::ObjectMap>()),
      nameMap(core::make<core::StringMap>()),
      attributeTweens(core::make<core::StringMap>()) {}

namespace {
void cancelTweens(core::StringMap* tweens) {
  if (!tweens) return;
  for (auto& entry : *tweens)
    if (core::Ref<TweenFloat> t = entry.second.asRef<TweenFloat>()) {
      TweenManager::cancel(t);
      t->onUpdate = nullptr;  // it refers to the script by a plain pointer
    }
}
}  // namespace

// The link is detached first: a tween callback kept elsewhere then finds no script behind it and
// returns without touching freed memory.
Script::~Script() {
  if (tweenLink_) tweenLink_->detach();
  cancelTweens(attributeTweens.get());
}

// Behavior::dropScript calls this when it lets go of the script. Another holder may keep the
// script alive longer, so the tweens are stopped here and not left to the destructor. The maps are
// fields open to scripts, hence the null checks.
void Script::dispose() {
  if (propertyChangeListeners) propertyChangeListeners->clear();
  if (equalityPairs) equalityPairs->clear();
  cancelTweens(attributeTweens.get());
}

// BehaviorManager calls this when the script has no member, or a null one, for a message, and also
// when the handler threw. The base ignores the message.
void Script::forwardMessage(const std::string& msg) {
  (void)msg;
}

// Runs once the attribute values are in the fields: from Behavior::initScript, or from
// enableBehavior for a behaviour that started disabled. The callers set scriptInit only after a
// normal return, so an init that threw is tried again at the next enableBehavior.
void Script::init() {}

// Clears only the enabled flag, looked up by the wrapper's name in the engine's manager. The
// script and its fields stay, and as scriptInit stands, enabling it again does not repeat a
// completed init.
void Script::disableThisBehavior() {
  if (engine && engine->behaviors && wrapper) engine->behaviors->disableBehavior(wrapper->name);
}

// The result is a view into name, into the map's own string or into storage, so all three must
// outlive it and the map must not change meanwhile. A missing, null or empty entry gives the name
// back unchanged. With "Speed" mapped to "_speed" the result is "_speed"; mapped to the number 5
// it is "5", built in storage.
std::string_view Script::internalName(std::string_view name, std::string& storage) const {
  const Dynamic* v = nameMap ? nameMap->table().find(name) : nullptr;
  if (!v || v->isNull()) return name;
  if (v->isString()) return v->asString().empty() ? name : std::string_view(v->asString());
  storage = v->toString();
  return storage;
}

// Copies the view before storage goes out of scope, so the result depends on neither the map nor
// the argument.
std::string Script::toInternalName(const std::string& name) const {
  std::string storage;
  return std::string(internalName(name, storage));
}

// Puts in a new map and leaves the old one intact for whoever still holds it. checkProperties is
// not reset.
void Script::clearListeners() {
  propertyChangeListeners = core::make<core::StringMap>();
}

// ---- collisions ----

models::actor::Group* Script::internalGetGroup(models::Actor* a, const Dynamic& shape,
                                               const Dynamic& collision) {
  if (!engine) return nullptr;
  if (Engine::NO_PHYSICS) {
    // Without physics the collision record carries both sides' groups.
    auto* c = collision.as<models::actor::Collision>();
    if (!c) return nullptr;
    // A null actor, or one that is not side A, gets side B's group.
    return engine->getGroup(a && c->actorA.get() == a ? c->groupA : c->groupB);
  }
  auto* fixture = shape.as<box2D::dynamics::B2Fixture>();
  if (!fixture) {
    DD_TRACE("internalGetGroup - Warning - null shape passed in");
    // Without a shape the actor's own group is the best answer left; with no actor either, the
    // result is null.
    return a ? a->getGroup() : nullptr;
  }
  int32_t groupID = fixture->groupID;
  if (groupID == -1000) {
    // The fixture takes the group of the actor its body belongs to.
    if (box2D::dynamics::B2Body* body = fixture->getBody()) {
      // When the body's user data is no actor, -1000 itself goes on to getGroup.
      if (auto* owner = dynamic_cast<models::Actor*>(body->getUserData())) groupID = owner->groupID;
    } else {
      DD_TRACE(
          "internalGetGroup - Warning - shape inherits groupID from actor but is not attached to a body");
    }
  }
  return engine->getGroup(groupID);
}

// ---- number tweens ----

void Script::tweenNumber(const std::string& name, double target, const Dynamic& duration,
                         core::Ref<utils::motion::EasingFunction> easing) {
  // Seconds to whole milliseconds, cut toward zero: 0.25 gives 250 and 0.0005 gives 0. A null
  // duration means one second.
  const int32_t ms = duration.isNull() ? 1000 : core::truncToInt(duration.toFloat() * 1000);
  // The table is a field scripts may write, null included: a new one then.
  if (!attributeTweens) attributeTweens = core::make<core::StringMap>();
  // One tween is kept per field name, so a second call for the same field restarts that tween and
  // two never compete for one field.
  core::Ref<TweenFloat> tween = attributeTweens->get(name).asRef<TweenFloat>();
  if (!tween) {
    tween = core::make<TweenFloat>();
    // The tween lives in this script's table. Its callback, which a script
    // can read and keep, holds neither the script nor the tween (either
    // would close a cycle) but the script's link, and finds the tween in the
    // script's table: called after the script went, or for a tween the table
    // no longer holds, it does nothing.
    if (!tweenLink_) tweenLink_ = core::make<utils::motion::OwnerLink<Script>>(this);
    tween->doOnUpdate(core::Function::make([link = tweenLink_, field = name](core::Args) {
      Script* self = link->get();
      if (!self || !self->attributeTweens) return Dynamic();
      if (auto* t = self->attributeTweens->get(field).as<TweenFloat>())
        core::setField(*self, core::Name(field), Dynamic(t->value));
      return Dynamic();
    }));
    // Stored before it starts, since the callback reads the value through this table entry.
    attributeTweens->set(name, Dynamic(tween));
  }
  // Starts from the field's present value: a field at 40 on its way to 100, sent to 10, runs from
  // 40 to 10. The name is used as given, without the name map.
  const double start = core::getField(*this, core::Name(name)).toFloat();
  tween->tween(start, target, std::move(easing), ms);
}

// The tween stays in the table for the next tweenNumber of that name; the field is not written
// here.
void Script::abortTweenNumber(const std::string& name) {
  if (!attributeTweens) return;
  if (core::Ref<TweenFloat> t = attributeTweens->get(name).asRef<TweenFloat>()) TweenManager::cancel(t);
}

// Marks the tweens in the table at this moment; one added later is not marked.
void Script::pauseTweens() {
  if (!attributeTweens) return;
  for (auto& entry : *attributeTweens)
    if (auto* t = entry.second.as<TweenFloat>()) t->paused = true;
}

// The flag is not counted: one call undoes any number of pauseTweens calls.
void Script::unpauseTweens() {
  if (!attributeTweens) return;
  for (auto& entry : *attributeTweens)
    if (auto* t = entry.second.as<TweenFloat>()) t->paused = false;
}

// ---- by name ----

void Script::registerClass() {
  // One builder goes through both steps, so the members of every family land in the same class.
  core::ClassBuilder<Script> b(staticClass());
  b.ctor<>();
  script::registerCore(b);
  script::registerFamilies(b);
}

void script::registerCore(core::ClassBuilder<Script>& b) {
  using S = Script;
  // internalName is left out, as its result is tied to the caller's storage; by name only
  // toInternalName, which returns a copy, is offered.
  b.field("wrapper", &S::wrapper)
      .field("propertyChangeListeners", &S::propertyChangeListeners)
      .field("equalityPairs", &S::equalityPairs)
      .field("checkProperties", &S::checkProperties)
      .field("nameMap", &S::nameMap)
      .field("attributeTweens", &S::attributeTweens)
      .field("scriptInit", &S::scriptInit)
      .method("toInternalName", &S::toInternalName)
      .method("forwardMessage", &S::forwardMessage)
      .method("clearListeners", &S::clearListeners)
      .method("internalGetGroup", &S::internalGetGroup)
      .method("init", &S::init)
      .method("disableThisBehavior", &S::disableThisBehavior)
      .method("tweenNumber", &S::tweenNumber)
      .method("abortTweenNumber", &S::abortTweenNumber)
      .method("pauseTweens", &S::pauseTweens)
      .method("unpauseTweens", &S::unpauseTweens);
  // The statics in declaration order; constants and the scratch rectangle
  // are listed but not reachable by name.
  b.staticField("engine", &S::engine)
      .listedStatic("FRONT")
      .listedStatic("MIDDLE")
      .listedStatic("BACK")
      .listedStatic("CHANNELS")
      .staticField("lastCreatedActor", &S::lastCreatedActor)
      .staticField("lastCreatedJoint", &S::lastCreatedJoint)
      .staticField("lastCreatedRegion", &S::lastCreatedRegion)
      .staticField("lastCreatedTerrainRegion", &S::lastCreatedTerrainRegion)
      .staticField("mpx", &S::mpx)
      .staticField("mpy", &S::mpy)
      .staticField("mrx", &S::mrx)
      .staticField("mry", &S::mry)
      .staticField("dummyVec", &S::dummyVec)
      .staticField("imageApiAutoscale", &S::imageApiAutoscale)
      .staticValueField("dummyRect", &S::dummyRect)
      .staticField("dummyPoint", &S::dummyPoint)
      .listedStatic("BASE_64_ENCODINGS")
      .listedStatic("BASE_64_PADDING")
      .staticFunction("resetStatics", [](core::Args) {
        // resetStatics returns nothing, so a call by name gives null; arguments are ignored.
        S::resetStatics();
        return Dynamic();
      });
}

}  // namespace com::tessary::behavior
