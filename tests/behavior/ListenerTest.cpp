// Listener registrations: where each files its function, the counters and
// flags it changes, missing targets, and the listeners of an actor's
// behaviours going with the actor.
#include "BehaviorFixture.h"
#include "engine/event/EventMaster.h"
#include "engine/event/NativeListener.h"
#include "models/Region.h"
#include "models/Sound.h"

namespace behavior_test {
namespace {

using com::tessary::event::EventMaster;
using com::tessary::event::NativeListener;

// Registers counting functions from actor scripts and scene scripts, then looks into the tables of
// the engine and the actors to see where each was filed. Events come from stepping the scene, from
// invoking a list directly or from changing a property. Killing the actor that owns the script
// then shows which registrations go with it. The function made here holds its counter by
// reference, so the int has to outlive every registration that can still be called.
Ref<core::Function> counting(int& calls) {
  return core::Function::make([&calls](core::Args) {
    ++calls;
    return Dynamic();
  });
}

class ListenerTest : public ActorBehaviorTest {
 protected:
  // A scene script attached to the scene, initialised.
  Walk& sceneScript() {
    // The engine stands in both places where an actor's behaviour names its actor and its engine.
    // The script exists only after initScript(), so the cast has to come last, and the behaviour
    // held in engine.behaviors owns what is returned.
    auto b = core::make<Behavior>(&engine, &engine, 1, "Walk", "scripts.Walk", true, false,
                                  core::make<core::StringMap>(), "scene", false);
    engine.behaviors->add(b);
    b->initScript();
    return *dynamic_cast<Walk*>(b->script.get());
  }
};

TEST_F(ListenerTest, AnActorBehavioursListenersGoWithItsActor) {
  int ownUpdates = 0, ownKeys = 0, otherKeys = 0, sceneUpdates = 0;
  // The hook is static and has to be set before the actor is made, as the script's init runs while
  // it is built. It is cleared straight after, because it refers to this test's local counters.
  Chase::onInit = [&](Chase& c) {
    c.addWhenUpdatedListener(nullptr, counting(ownUpdates));
    c.addAnyKeyPressedListener(counting(ownKeys));
  };
  auto hero = actor(1, {{"Chase", "scripts.Chase"}});
  Chase::onInit = nullptr;
  Walk& walk = sceneScript();
  walk.addAnyKeyPressedListener(counting(otherKeys));
  walk.addWhenUpdatedListener(nullptr, counting(sceneUpdates));
  EXPECT_EQ(hero->whenUpdatedListeners->size(), 1u) << "a null actor is the script's own";
  scene.step(2);
  // Key events are not part of a scene step, so the engine's list is invoked by hand, once before
  // the death and once after.
  Engine::invokeListeners2(engine.whenAnyKeyPressedListeners.get(), Dynamic());
  EXPECT_EQ(ownUpdates, 2);
  EXPECT_EQ(sceneUpdates, 2);
  EXPECT_EQ(ownKeys, 1);
  EXPECT_EQ(otherKeys, 1);

  hero->die();
  scene.step(2);
  Engine::invokeListeners2(engine.whenAnyKeyPressedListeners.get(), Dynamic());
  // The two steps after the death reach only the scene script: its count goes from 2 to 4, while
  // the actor's own stays at 2.
  EXPECT_EQ(ownUpdates, 2);
  EXPECT_EQ(ownKeys, 1) << "gone from the engine's list with the actor";
  EXPECT_EQ(otherKeys, 2);
  EXPECT_EQ(sceneUpdates, 4);
}

TEST_F(ListenerTest, TargetsCountersAndMissingTargets) {
  auto hero = actor(1, {{"Chase", "scripts.Chase"}});
  auto other = actor(2);
  Chase& c = *script(*hero, "Chase");
  int calls = 0;
  auto f = counting(calls);

  // Unlike addWhenUpdatedListener, these calls do not read a null actor as the script's own. Each
  // one traces an error and files nothing.
  c.addWhenCreatedListener(nullptr, f);
  c.addMouseOverActorListener(nullptr, f);
  c.addActorEntersRegionListener(nullptr, f);
  EXPECT_EQ(traces.take(), (std::vector<std::string>{
                               "Error in scripts.Chase: Cannot add listener function to null actor.",
                               "Error in scripts.Chase: Cannot add listener function to null actor.",
                               "Error in scripts.Chase: Cannot add listener function to null region.",
                           }));
  EXPECT_TRUE(hero->whenCreatedListeners->empty()) << "no fall-back to the script's actor";
  EXPECT_TRUE(hero->allListenerReferences->empty());

  // The same function filed twice makes two entries and counts twice.
  c.addCollisionListener(other.get(), f);
  c.addCollisionListener(other.get(), f);
  c.addActorPositionListener(other.get(), f);
  c.addCollisionListener(other.get(), nullptr);  // not filed, not counted
  EXPECT_EQ(other->collisionListenerCount, 2);
  EXPECT_EQ(other->collisionListeners->size(), 2u);
  EXPECT_EQ(other->positionListenerCount, 1);
  // Three filings leave two records, as the repeated collision listener adds none of its own.
  // Removal therefore has to clear every occurrence of the function in the list, not just the
  // first.
  EXPECT_EQ(hero->allListenerReferences->size(), 2u) << "the pairs are recorded on the script's actor";
  EXPECT_EQ(other->allListenerReferences->size(), 0u);

  c.addKeyStateListener("jump", f);
  c.addKeyStateListener("jump", f);
  EXPECT_TRUE(engine.hasKeyPressedListeners);
  EXPECT_EQ(engine.whenKeyPressedListeners->get("jump").as<core::Array>()->size(), 2u);

  // The lists belong to another, living actor and to the engine, yet they are cleared through the
  // records kept on hero.
  hero->die();
  EXPECT_TRUE(other->collisionListeners->empty()) << "every occurrence goes";
  EXPECT_TRUE(engine.whenKeyPressedListeners->get("jump").as<core::Array>()->empty());
}

TEST_F(ListenerTest, KeyedTables) {
  Walk& walk = sceneScript();
  int calls = 0;
  auto f = counting(calls);
  // A fresh table makes the sizes below count this test's entries alone.
  engine.collisionListeners = core::make<core::IntMap>();
  walk.addSceneCollisionListener(Dynamic(5), Dynamic(1000004), f);
  auto* outer = engine.collisionListeners.get();
  // Both ids get an inner table, but the list is filed under 5 and then 1000004 only. A lookup the
  // other way round finds an empty table.
  EXPECT_EQ(outer->size(), 2u);
  ASSERT_TRUE(outer->get(5).as<core::IntMap>());
  ASSERT_TRUE(outer->get(1000004).as<core::IntMap>());
  EXPECT_EQ(outer->get(1000004).as<core::IntMap>()->size(), 0u) << "no mirrored entry";
  auto* list = outer->get(5).as<core::IntMap>()->get(1000004).as<core::Array>();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->size(), 1u);

  auto sound = core::make<com::tessary::models::Sound>(12, "Boom", false, false, 0.0, 1.0, "ogg", -1);
  // The kind of value chooses the table: a Sound object is its own key in soundListeners, while a
  // number is a channel and goes to channelListeners.
  walk.addSoundListener(Dynamic(sound), f);
  walk.addSoundListener(Dynamic(3), f);
  EXPECT_EQ(engine.soundListeners->get(Ref<core::Object>(sound)).as<core::Array>()->size(), 1u);
  EXPECT_EQ(engine.channelListeners->get(3).as<core::Array>()->size(), 1u);

  walk.addActorTypeGroupPositionListener(Dynamic(7), f);
  // Position listeners are keyed by the group's number, the created and killed ones by the group
  // object itself, so the object has to be the one the engine holds.
  auto group = engine.groups->get(3).asRef<core::Object>();
  walk.addWhenTypeGroupCreatedListener(group.get(), f);
  walk.addWhenTypeGroupKilledListener(group.get(), f);
  EXPECT_EQ(engine.typeGroupPositionListeners->get(7).as<core::Array>()->size(), 1u);
  EXPECT_EQ(engine.whenTypeGroupCreatedListeners->get(group).as<core::Array>()->size(), 1u);
  EXPECT_EQ(engine.whenTypeGroupDiesListeners->get(group).as<core::Array>()->size(), 1u);
}

TEST_F(ListenerTest, SceneCollisionsOfAnActorScriptCountOnItsActor) {
  auto hero = actor(1, {{"Chase", "scripts.Chase"}});
  int calls = 0;
  // Both sides are group 3, so the inner table is the same one. The list is the engine's, but the
  // count goes up on the script's actor, and the actor's death empties the list.
  script(*hero, "Chase")->addSceneCollisionListener(Dynamic(3), Dynamic(3), counting(calls));
  EXPECT_EQ(hero->collisionListenerCount, 1);
  hero->die();
  EXPECT_TRUE(engine.collisionListeners->get(3).as<core::IntMap>()->get(3).as<core::Array>()->empty());
}

TEST_F(ListenerTest, MultiTouchFilesNothingNativeListenersOutliveTheirActor) {
  auto hero = actor(1, {{"Chase", "scripts.Chase"}});
  Chase& c = *script(*hero, "Chase");
  int calls = 0;
  auto f = counting(calls);
  // The size is taken first because the list may already hold entries. The three new ones are then
  // found at before, before + 1 and before + 2.
  const size_t before = engine.nativeListeners->size();
  c.addMultiTouchStartListener(f);
  c.addMultiTouchMoveListener(f);
  c.addMultiTouchEndListener(f);
  EXPECT_TRUE(engine.whenMTStartListeners->empty() && engine.whenMTDragListeners->empty() &&
              engine.whenMTEndListeners->empty());
  EXPECT_TRUE(hero->allListenerReferences->empty());
  c.addMobileKeyboardListener(Dynamic(2), f);
  // The type is cut to a whole number, so 5.7 is stored as 5.
  c.addMobileAdListener(Dynamic(5.7), f);
  c.addGameCenterListener(Dynamic(1), f);
  // The actor dies before the entries are counted, so finding all three shows that they do not go
  // with it.
  hero->die();
  ASSERT_EQ(engine.nativeListeners->size(), before + 3);
  auto* keyboard = (*engine.nativeListeners)[before].as<NativeListener>();
  auto* ad = (*engine.nativeListeners)[before + 1].as<NativeListener>();
  auto* center = (*engine.nativeListeners)[before + 2].as<NativeListener>();
  ASSERT_TRUE(keyboard && ad && center);
  EXPECT_EQ(keyboard->metaType, EventMaster::TYPE_KEYBOARD);
  EXPECT_EQ(keyboard->type, 2);
  EXPECT_EQ(ad->metaType, EventMaster::TYPE_ADS);
  EXPECT_EQ(ad->type, 5);
  EXPECT_EQ(center->metaType, EventMaster::TYPE_GAMECENTER);
  EXPECT_EQ(keyboard->fn.get(), f.get());
}

TEST_F(ListenerTest, PropertyListenersOfAnActorScriptGoWithItsActor) {
  auto hero = actor(1, {{"Chase", "scripts.Chase"}});
  Chase& c = *script(*hero, "Chase");
  int calls = 0;
  c.addPropertyChangeListener("speed", Dynamic("target"), counting(calls));
  // One call both writes the field and tells the listener, which runs once although it was
  // registered for two names.
  hero->setValue("Chase", "speed", Dynamic(3));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(c.speed, 3);
  hero->die();
  // The script is told of the changes directly, under both names, so a listener left under either
  // would raise the count above 1.
  c.propertyChanged("speed", Dynamic(4));
  c.propertyChanged("target", Dynamic(4));
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace behavior_test
