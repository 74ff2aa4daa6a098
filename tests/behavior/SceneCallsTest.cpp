// The scene calls, the scene-behaviour calls and the region calls, directly
// and by name.
#include "BehaviorFixture.h"
#include "graphics/transitions/Transition.h"
#include "models/Region.h"
#include "models/Scene.h"
#include "models/actor/Group.h"

namespace behavior_test {
namespace {

using com::tessary::graphics::transitions::Transition;
using com::tessary::models::Region;

// Exercises the scene, scene-behaviour and region calls by two routes: this helper looks a call up
// by name in Script's static class and passes dynamic values, while other checks call Script
// directly. The tests set engine state by hand, make the calls, then compare results, engine
// fields and the lines collected in traces and Journal. Taking those lines also clears them, so a
// take with its result unused marks the point from which the next comparison counts. The region
// tests also step the scene before asking which actors a region holds.
Dynamic call(const char* name, std::vector<Dynamic> args = {}) {
  return core::callStatic(Script::staticClass(), core::Name(name), args);
}

class SceneCallsTest : public BehaviorTest {};

TEST_F(SceneCallsTest, TheCurrentSceneAndScenesByName) {
  ASSERT_TRUE(engine->scene);
  // The four sizes all differ, so a call that read the wrong field would give a wrong number.
  engine->scene->sceneWidth = 640;
  engine->scene->sceneHeight = 480;
  engine->scene->tileWidth = 16;
  engine->scene->tileHeight = 24;
  // Both sides are brought to core::Object pointers, so this compares identity and not contents.
  EXPECT_EQ(call("getScene").asObject(), static_cast<core::Object*>(engine->scene.get()));
  EXPECT_EQ(call("getCurrentScene").toInt(), 1);
  EXPECT_EQ(call("getCurrentSceneName").toString(), "Desert");
  EXPECT_EQ(call("getSceneWidth").toInt(), 640);
  EXPECT_EQ(call("getSceneHeight").toInt(), 480);
  EXPECT_EQ(call("getTileWidth").toInt(), 16);
  EXPECT_EQ(call("getTileHeight").toInt(), 24);
  // Goes from the current scene to its name and back to its id, which must be the same.
  EXPECT_EQ(call("getIDForScene", {Dynamic(Script::getCurrentSceneName())}).toInt(),
            Script::getCurrentScene());
  EXPECT_EQ(Script::getIDForScene("Oasis"), 2);
  traces.take();
  // The match is case-sensitive: "desert" does not find "Desert". A miss gives 0 and a trace line,
  // not an exception.
  EXPECT_EQ(Script::getIDForScene("desert"), 0);
  EXPECT_EQ(traces.take(), (std::vector<std::string>{"Scene with name desert doesn't exist."}));
}

TEST_F(SceneCallsTest, ASwitchDuringARunningTransitionIsIgnored) {
  auto fade = core::make<Transition>(0.3);
  engine->leave = fade;
  // A leave transition that is active is what makes the engine count as switching, so both are set
  // by hand.
  fade->active = true;
  traces.take();
  call("switchScene", {Dynamic(2), Dynamic(), Dynamic()});
  // The ignored switch leaves no trace line, and the scene to enter is not 2.
  EXPECT_TRUE(traces.take().empty());
  EXPECT_NE(engine->sceneToEnter, 2);
  fade->active = false;
  engine->leave = nullptr;
  // Reloading is a switch to the current scene, here 1. It goes through once the transition is
  // inactive and removed.
  call("reloadCurrentScene", {Dynamic(), Dynamic()});
  EXPECT_EQ(traces.take(), (std::vector<std::string>{"Switching to scene 1"}));
  EXPECT_EQ(engine->sceneToEnter, 1);
}

TEST_F(SceneCallsTest, SceneBehavioursByName) {
  engine->behaviors = core::make<BehaviorManager>();
  // The last argument says whether the behaviour starts enabled. With Walk on and Jump off,
  // initScripts starts Walk alone, and the Journal holds one line.
  attach(*engine->behaviors, engine.get(), "Walk", "scripts.Walk", true);
  attach(*engine->behaviors, engine.get(), "Jump", "scripts.Jump", false);
  engine->behaviors->initScripts();
  EXPECT_EQ(Journal::take(), (std::vector<std::string>{"init Walk"}));
  // A disabled behaviour still counts as present; being there and being enabled are separate
  // questions.
  EXPECT_TRUE(call("sceneHasBehavior", {Dynamic("Jump")}).toBool());
  EXPECT_FALSE(call("isBehaviorEnabledForScene", {Dynamic("Jump")}).toBool());
  call("enableBehaviorForScene", {Dynamic("Jump")});
  call("enableBehaviorForScene", {Dynamic("Jump")});
  EXPECT_EQ(Journal::take(), (std::vector<std::string>{"init Jump"})) << "init runs once";
  // Walk stays disabled for the rest of the test, which the message counts below depend on.
  call("disableBehaviorForScene", {Dynamic("Walk")});
  EXPECT_FALSE(Script::isBehaviorEnabledForScene("Walk"));

  int heard = 0;
  // The cast result is used unchecked, so the test relies on the Jump script being a Walk object.
  auto* jump = dynamic_cast<Walk*>(engine->behaviors->find("Jump")->script.get());
  jump->addPropertyChangeListener("speed", Dynamic(), core::Function::make([&](core::Args) {
                                    ++heard;
                                    return Dynamic();
                                  }));
  call("setValueForScene", {Dynamic("Jump"), Dynamic("speed"), Dynamic(8)});
  // Setting the value by name must notify the listener, and only once for one change.
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(call("getValueForScene", {Dynamic("Jump"), Dynamic("Speed")}).toInt(), 8)
      << "read through the name map";
  auto args = core::make<core::Array>(std::vector<Dynamic>{Dynamic(4)});
  // The shout names no behaviour. Jump is the enabled one, so its answer, the 4 passed in, comes
  // back.
  EXPECT_EQ(call("shoutToScene", {Dynamic("hop"), Dynamic(args)}).toInt(), 4);
  EXPECT_EQ(call("sayToScene", {Dynamic("Jump"), Dynamic("hop"), Dynamic(args)}).toInt(), 4);
  EXPECT_TRUE(call("sayToScene", {Dynamic("Walk"), Dynamic("hop"), Dynamic(args)}).isNull()) << "disabled";
  // One line is from the shout and one from the message to Jump. Walk would have added a line had
  // it been reached while disabled.
  EXPECT_EQ(Journal::take(), (std::vector<std::string>{"hop Jump", "hop Jump"}));

  traces.take();
  EXPECT_TRUE(call("getValueForScene", {Dynamic("Ghost"), Dynamic("speed")}).isNull());
  call("setValueForScene", {Dynamic("Ghost"), Dynamic("speed"), Dynamic(1)});
  EXPECT_FALSE(call("sceneHasBehavior", {Dynamic("Ghost")}).toBool());
  EXPECT_TRUE(call("sayToScene", {Dynamic("Ghost"), Dynamic("hop"), Dynamic()}).isNull());
  // Four calls name the absent behaviour but two warnings come out, so not each miss is traced.
  // The results are null or false, and nothing is thrown.
  EXPECT_EQ(traces.take(), (std::vector<std::string>{"Warning: Behavior does not exist - Ghost",
                                                     "Warning: Behavior does not exist - Ghost"}));
}

TEST_F(SceneCallsTest, GroupsByNameAndGameAttributesAcrossASwitch) {
  using com::tessary::models::actor::Group;
  auto actors = core::make<Group>(3, "Actors");
  auto enemies = core::make<Group>(4, "Enemies");
  engine->groups->set(3, Dynamic(actors));
  engine->groups->set(4, Dynamic(enemies));
  // Only Enemies is entered under its name here; Actors is entered by id alone and serves as the
  // fallback for an unknown name.
  engine->reverseGroups->set("Enemies", Dynamic(enemies));
  EXPECT_EQ(call("getGroupByName", {Dynamic("Enemies")}).asObject(),
            static_cast<core::Object*>(enemies.get()));
  EXPECT_EQ(call("getGroupByName", {Dynamic("Nobody")}).asObject(), static_cast<core::Object*>(actors.get()))
      << "a name no group has gives the Actors group";
  Script::setGameAttribute("coins", Dynamic(12));
  engine->switchScene(2);
  engine->enterScene();
  // Asserted before the attribute is read, so that the coins check cannot pass merely because no
  // switch took place.
  ASSERT_EQ(Script::getCurrentScene(), 2);
  EXPECT_EQ(Script::getGameAttribute("coins").toInt(), 12);
}

class RegionCallsTest : public ActorBehaviorTest {};

TEST_F(RegionCallsTest, MadeFoundTestedAndRemoved) {
  // The positions 40 and 400 lie on either side of the box's far edge at 200, so one actor is
  // inside and the other outside.
  auto inside = actor(1, {}, 40);
  auto outside = actor(2, {}, 400);
  // The loaded scene may bring regions of its own, so the later count is taken relative to this
  // one.
  const size_t loaded = Script::getAllRegions()->size();
  Region* first = Script::createBoxRegion(0, 0, 200, 200);
  Region* second = call("createCircularRegion", {Dynamic(300), Dynamic(300), Dynamic(20)}).as<Region>();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(call("getLastCreatedRegion").asObject(), static_cast<core::Object*>(second));
  auto all = Script::getAllRegions();
  EXPECT_EQ(all->size(), loaded + 2);
  EXPECT_TRUE(all->contains(Dynamic(first)) && all->contains(Dynamic(second)));
  EXPECT_EQ(Script::getRegion(first->ID), first);
  // Both regions are new, so the scene is stepped before overlaps are asked about.
  scene.step(2);
  EXPECT_TRUE(Script::isInRegion(inside.get(), first));
  EXPECT_FALSE(Script::isInRegion(outside.get(), first));
  auto contained = Script::getActorsInRegion(first);
  // An assertion, so that the element read next is known to exist.
  ASSERT_EQ(contained->size(), 1u);
  EXPECT_EQ(contained->get(0).asObject(), static_cast<core::Object*>(inside.get()));

  traces.take();
  EXPECT_FALSE(call("isInRegion", {Dynamic(inside), Dynamic(inside)}).toBool()) << "an actor is no region";
  call("removeRegion", {Dynamic(999)});
  // A null region gives an empty list and not null, so a script can loop over the result without a
  // check.
  EXPECT_EQ(Script::getActorsInRegion(nullptr)->size(), 0u);
  EXPECT_EQ(traces.take(), (std::vector<std::string>{"Region does not exist.", "Region does not exist.",
                                                     "Region does not exist."}));
  // The id is copied first, since it is needed again after the region has been removed.
  const int32_t id = second->ID;
  Script::removeRegion(id);
  EXPECT_EQ(Script::getRegion(id), nullptr);
  // Removal takes the region out of the lookup by id but leaves this reference in place until
  // resetStatics clears it.
  EXPECT_EQ(Script::getLastCreatedRegion(), second) << "it keeps the removed region";
  Script::resetStatics();
  EXPECT_EQ(Script::lastCreatedRegion, nullptr);
}

}  // namespace
}  // namespace behavior_test
