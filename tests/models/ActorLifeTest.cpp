// An actor's listener bookkeeping, dying, destruction, values, and the
// engine's registry: removal, recycling and reuse of the same objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2World.h"
#include "core/Trace.h"
#include "engine/Engine.h"
#include "models/Actor.h"
#include "models/PhysicsMode.h"
#include "models/actor/ActorType.h"
#include "models/actor/Group.h"
#include "models/scene/Layer.h"
#include "platform/display/BlendMode.h"
#include "support/SceneBuilder.h"
#include "ActorListeners.h"

namespace {

using com::tessary::Engine;
using com::tessary::models::Actor;
using com::tessary::models::PhysicsMode;
using core::Dynamic;
using core::make;
using core::Ref;

using actortest::fn;

TEST(ActorLife, RecordedListenersLeaveEveryListTheyWereAddedTo) {
  scenebuilder::Scene scene;
  Ref<Actor> a = scene.actor({}), b = scene.actor({});
  auto list = make<core::Array>();
  Ref<core::Function> twice = fn([](core::Args) {}), other = fn([](core::Args) {});
  list->push(Dynamic(twice));
  list->push(Dynamic(twice));
  list->push(Dynamic(other));
  // registerListener only records a function; the pushes above are what put it in the list. If it
  // also added, b's call would leave a second copy of other and the size checked below would be 2.
  a->registerListener(list.get(), Dynamic(twice));
  a->registerListener(list.get(), Dynamic(twice));
  b->registerListener(list.get(), Dynamic(other));
  // The record belongs to a although the list is b's, so it is a's removal that has to empty b's
  // list.
  a->registerListener(b->whenUpdatedListeners.get(), Dynamic(twice));
  b->whenUpdatedListeners->push(Dynamic(twice));
  // References are kept per list, not per call: a made three calls on two different lists, which
  // gives 2.
  EXPECT_EQ(a->allListenerReferences->size(), 2u);
  a->removeAllListeners();
  EXPECT_EQ(list->size(), 1u);  // only the other actor's function stays
  EXPECT_TRUE(b->whenUpdatedListeners->empty());
  EXPECT_TRUE(a->allListenerReferences->empty());
  // A fresh record has to land at index 0 with one function in it. An entry left over from the
  // first round would show up as a larger array or an older one at that index.
  a->registerListener(list.get(), Dynamic(other));
  EXPECT_EQ(a->allListeners->get(0).as<core::Array>()->size(), 1u);  // the bookkeeping starts at 0 again
}

TEST(ActorLife, DyingRunsTheDeathListenersOnceInOrder) {
  scenebuilder::Scene scene;
  auto type = scene.type(5, 3, scene.sprite(10, 10));
  Ref<Actor> a = scene.place(type, 0, 0);
  std::vector<std::string> calls;
  a->whenKilledListeners->push(Dynamic(fn([&](core::Args) { calls.push_back("killed"); })));
  auto typeList = make<core::Array>(), groupList = make<core::Array>();
  typeList->push(Dynamic(fn([&](core::Args v) {
    EXPECT_EQ(v[0].as<Actor>(), a.get());
    calls.push_back("type");
  })));
  groupList->push(Dynamic(fn([&](core::Args) { calls.push_back("group"); })));
  // This map is keyed by the type and group objects themselves, not by their numbers as the
  // collision and position maps are.
  scene.engine().whenTypeGroupDiesListeners->set(type, Dynamic(typeList));
  scene.engine().whenTypeGroupDiesListeners->set(scene.engine().groups->get(3).asRef<core::Object>(), Dynamic(groupList));
  // A behaviour's listener on the engine's list leaves with the death.
  Ref<core::Function> behaviour = fn([](core::Args) {});
  scene.engine().whenUpdatedListeners->push(Dynamic(behaviour));
  a->registerListener(scene.engine().whenUpdatedListeners.get(), Dynamic(behaviour));
  a->die();
  a->die();  // a second death counts nothing
  EXPECT_EQ(calls, (std::vector<std::string>{"killed", "type", "group"}));
  EXPECT_TRUE(scene.engine().whenUpdatedListeners->empty());
  EXPECT_FALSE(a->isAlive());
  // The dead field is still false after die(), while isAlive() already answers false, so the field
  // alone does not tell that an actor has died.
  EXPECT_FALSE(a->dead);
}

TEST(ActorLife, ValuesAndTheTraceOfAMissingBehaviour) {
  scenebuilder::Scene scene;
  Ref<Actor> a = scene.actor({});
  a->setActorValue("lives", Dynamic(3));
  EXPECT_EQ(a->getActorValue("lives").toInt(), 3);
  // Storing null counts as having no value: the key then answers false, just like a name that was
  // never set.
  a->setActorValue("lives", Dynamic());
  EXPECT_FALSE(a->hasActorValue("lives").toBool());
  std::vector<std::string> traces;
  // The sink holds a reference to the local vector, so it has to be reset before the test ends.
  core::setTraceSink([&](const std::string& t, const core::TracePos&) { traces.push_back(t); });
  EXPECT_TRUE(a->getValue("Jump", "height").isNull());
  core::setTraceSink({});
  EXPECT_EQ(traces, std::vector<std::string>{"Warning: Behavior does not exist - Jump"});
  a->destroy();
  // After destroy() the answer is null, neither true nor false, so a caller converting it to a
  // boolean cannot tell a destroyed actor from a missing value.
  EXPECT_TRUE(a->hasActorValue("lives").isNull());
  a->destroy();  // once only
}

TEST(ActorLife, DestroyedActorsHoldNoOneInARing) {
  // Two resting actors with records, mirrors and listeners that hold each
  // other: once removed, only the test holds them.
  scenebuilder::Scene scene({.gravityY = 10, .collide = {{3, 4}}});
  // Positions are top left corners: b is 32 high and starts at 100, so its lower edge meets a's
  // upper edge at 132 and the two touch from the start.
  Ref<Actor> a = scene.place(scene.type(5, 3, scene.sprite(32, 32), 0, scenebuilder::Scene::bodyDef(0)), 100, 132);
  Ref<Actor> b = scene.place(scene.type(7, 4, scene.sprite(32, 32)), 100, 100);
  // Each lambda owns a counted reference to the other actor, so a holds b and b holds a through
  // their own lists. Removal has to break this, or neither count could ever fall to 1.
  a->collisionListeners->push(Dynamic(fn([other = b](core::Args) { (void)other; })));
  ++a->collisionListenerCount;
  b->collisionListeners->push(Dynamic(fn([other = a](core::Args) { (void)other; })));
  ++b->collisionListenerCount;
  auto reverse = make<core::IntMap>();
  auto list = make<core::Array>();
  list->push(Dynamic(fn([](core::Args) {})));
  reverse->set(5, Dynamic(list));
  scene.engine().collisionListeners->set(7, Dynamic(reverse));  // mirrors are made
  scene.step(20);
  // Without a live record between the two, the counts below could come out right without the
  // records and mirrors having been put to the test.
  ASSERT_GT(a->collisionsCount, 0);
  scene.engine().removeActor(a.get());
  scene.engine().removeActor(b.get());
  // Group lists and the pool can hold references of their own. Emptying them leaves the two local
  // Refs as the sole holders, hence the expected count of 1.
  for (int32_t g : {3, 4}) scene.engine().groups->get(g).as<com::tessary::models::actor::Group>()->list->clear();
  scene.engine().recycledActorsOfType->clear();
  EXPECT_EQ(a->refCount(), 1);
  EXPECT_EQ(b->refCount(), 1);
}

TEST(ActorLife, RecycledActorsComeBackAsTheSameObjects) {
  scenebuilder::Scene scene({.gravityY = 10, .collide = {}});
  auto type = scene.type(5, 3, scene.sprite(20, 20));
  Ref<Actor> a = scene.place(type, 50, 50);
  const int32_t id = a->ID;
  int killed = 0;
  a->whenKilledListeners->push(Dynamic(fn([&](core::Args) { ++killed; })));
  // The value, the scale and the angle are changed here so that the checks after reuse can show
  // each one back at its default.
  a->setActorValue("x", Dynamic(1));
  a->realScaleX = 2;
  a->setAngle(1);
  scene.engine().recycleActor(a.get());
  // The second call on an actor already in the pool must change nothing; the killed listener still
  // counts 1.
  scene.engine().recycleActor(a.get());
  EXPECT_EQ(killed, 1);
  EXPECT_TRUE(a->recycled);
  EXPECT_FALSE(scene.engine().allActors->exists(id));
  EXPECT_FALSE(a->body->isActive());
  // A pooled body is out of the world's list and, under gravity, is not stepped.
  auto listed = [&] {
    // Walks the world's own linked list, because a body can be inactive and still be listed.
    for (auto* b = scene.world()->getBodyList(); b; b = b->getNext())
      if (b == a->body.get()) return true;
    return false;
  };
  EXPECT_FALSE(listed());
  const double y = a->body->getPosition().y;
  scene.step(5);
  EXPECT_EQ(a->body->getPosition().y, y);

  // The first argument, 4, is the number the reuse call below asks for, so the layer has to be
  // inserted before that call.
  auto layer = make<com::tessary::models::scene::Layer>(4, "front", 0, 1, 1, 1,
                                                        platform::display::BlendMode::Normal, nullptr);
  scene.engine().insertLayer(layer, scene.engine().getNumberOfLayers());
  Actor* again = scene.engine().getRecycledActorOfTypeOnLayer(type.get(), 200, 100, 4);
  EXPECT_EQ(again, a.get());
  // The number was taken out of allActors on recycling but stays with the object, so a reused
  // actor is found under its old ID.
  EXPECT_EQ(again->ID, id);
  EXPECT_TRUE(again->isAlive());
  EXPECT_EQ(again->getX(), 200);
  EXPECT_EQ(again->getY(), 100);
  EXPECT_EQ(again->getAngle(), 0);
  EXPECT_EQ(again->realScaleX, 1);
  EXPECT_EQ(again->alpha(), 1);
  EXPECT_EQ(again->currAnimationName, "idle");
  EXPECT_EQ(again->registry->size(), 0u);
  EXPECT_EQ(again->layer, layer);
  EXPECT_TRUE(again->body->isActive());
  EXPECT_TRUE(listed());
}

// A created listener filed during one life, as a script of another actor or
// a by-name push files it, is not run by the reuses that follow, and the list
// does not grow from life to life.
TEST(ActorLife, AReusedActorRunsNoCreatedListenerOfAnEarlierLife) {
  scenebuilder::Scene scene;
  auto type = scene.type(5, 3, scene.sprite(20, 20));
  Ref<Actor> a = scene.place(type, 50, 50);
  std::vector<int> runs(3, 0);
  for (size_t life = 0; life < runs.size(); ++life) {
    // life is captured by value, so each function counts for the round that filed it. Were the
    // functions kept and run on each reuse, the result would be 3, 2, 1 instead of zeros.
    a->whenCreatedListeners->push(Dynamic(fn([&runs, life](core::Args) { ++runs[life]; })));
    scene.engine().recycleActor(a.get());
    // An assertion, because the next round relies on a being the live actor again; with another
    // object returned, it would file its listener on a pooled one.
    ASSERT_EQ(scene.engine().getRecycledActorOfTypeOnLayer(type.get(), 50, 50, 0), a.get());
    EXPECT_TRUE(a->whenCreatedListeners->empty()) << "life " << life;
  }
  EXPECT_EQ(runs, (std::vector<int>{0, 0, 0}));
}

TEST(ActorLife, OptimizingThePoolKeepsTheWorldsBodyCount) {
  scenebuilder::Scene scene;
  auto type = scene.type(5, 3, scene.sprite(20, 20));
  Ref<Actor> live = scene.place(type, 0, 0), p1 = scene.place(type, 40, 0), p2 = scene.place(type, 80, 0);
  scene.engine().recycleActor(p1.get());
  scene.engine().recycleActor(p2.get());
  // Of the two pooled actors the one recycled first is destroyed and the other stays in the pool;
  // the live actor is not touched.
  scene.engine().optimizePool();
  int listed = 0;
  for (auto* b = scene.world()->getBodyList(); b; b = b->getNext()) ++listed;
  // A pooled body has already left the world's list. Counting it out a second time when its actor
  // is destroyed would put the count below the number of bodies found by walking.
  EXPECT_EQ(scene.world()->getBodyCount(), listed);
  EXPECT_TRUE(p1->destroyed);
  EXPECT_FALSE(live->destroyed);
  auto* pool = scene.engine().recycledActorsOfType->get(5).as<core::Array>();
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->size(), 1u);
  EXPECT_EQ(scene.engine().getActorsOfType(type.get())->size(), 1u);
}

TEST(ActorLife, RegistryLookupsOfBadInput) {
  scenebuilder::Scene scene;
  std::vector<std::string> traces;
  core::setTraceSink([&](const std::string& t, const core::TracePos&) { traces.push_back(t); });
  // A null type gives an empty array and one trace, not a null result, so callers can loop over
  // the answer without a check.
  EXPECT_TRUE(scene.engine().getActorsOfType(nullptr)->empty());
  core::setTraceSink({});
  EXPECT_EQ(traces, std::vector<std::string>{"Error: getActorsOfType was passed a null type"});
  EXPECT_EQ(scene.engine().getActor(12345), nullptr);
  // Passing null must simply return; reaching the end of the test is the check.
  scene.engine().recycleActor(nullptr);
}

}  // namespace
