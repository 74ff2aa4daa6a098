// The script base: the name map, access by name, switching itself off,
// property-change listeners and number tweens.
#include "BehaviorFixture.h"
#include "core/Reflect.h"
#include "utils/motion/TweenFloat.h"
#include "utils/motion/TweenManager.h"

namespace behavior_test {
namespace {

using com::tessary::utils::motion::TweenManager;

class ScriptTest : public BehaviorTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because the lines below work on its engine.
    BehaviorTest::SetUp();
    engine->behaviors = core::make<BehaviorManager>();
    walkBehavior = attach(*engine->behaviors, engine.get(), "Walk", "scripts.Walk");
    engine->behaviors->initScripts();
    // A plain pointer to the script that the behaviour holds; it is valid only as long as that
    // script lives, so a test that destroys the behaviours must not use it afterwards.
    walk = dynamic_cast<Walk*>(walkBehavior->script.get());
    ASSERT_TRUE(walk);
    // Empties the journal, so that nothing logged during set-up appears in a test's expected
    // lines.
    Journal::take();
  }
  // A listener that logs what it gets and then runs `also` with its list.
  Ref<core::Function> listener(const std::string& name, std::function<void(core::Array&)> also = {}) {
    // The name and the extra action are copied into the function, which is called long after this
    // helper returns. A listener gets the new value first and the list it is registered in second,
    // which is what lets a test change that list during a notification.
    return core::Function::make([name, also](core::Args a) {
      Journal::log(name + " " + a[0].toString());
      if (also) also(*a[1].as<core::Array>());
      return Dynamic();
    });
  }

  Ref<Behavior> walkBehavior;
  Walk* walk = nullptr;
};

TEST_F(ScriptTest, TheNameMapTranslatesOnce) {
  // Makes a chain: beccato maps to _beccato, which now maps to other. The lookup must take one
  // step only, so beccato gives _beccato and not other. Names are case-sensitive, so Beccato has
  // no entry and comes back as it is.
  walk->nameMap->set("_beccato", Dynamic("other"));
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"beccato", "_beccato"}, {"_beccato", "other"}, {"Beccato", "Beccato"}, {"Speed", "speed"}, {"", ""}};
  for (const auto& [name, field] : cases) EXPECT_EQ(walk->toInternalName(name), field) << name;
  walk->nameMap->set("empty", Dynamic(""));
  // A mapped value that is not a string is converted to text, so the number 12 is read as the name
  // "12".
  walk->nameMap->set("number", Dynamic(12));
  EXPECT_EQ(walk->toInternalName("empty"), "empty");
  EXPECT_EQ(walk->toInternalName("number"), "12");
}

TEST_F(ScriptTest, MethodsReadByNameAreEqualCallableValues) {
  Dynamic first = core::getField(*walk, "init");
  Dynamic second = core::getField(*walk, "init");
  ASSERT_TRUE(first.as<core::Function>());
  // The two readings need only compare equal; the list removal below depends on that, since it is
  // given the second reading to find the first.
  EXPECT_TRUE(first == second);
  auto list = core::make<core::Array>(std::vector<Dynamic>{first});
  EXPECT_TRUE(list->remove(second)) << "one reading removes the other from a list";
  first.as<core::Function>()->call({});
  EXPECT_EQ(Journal::take(), (std::vector<std::string>{"init Walk"}));
  try {
    core::setField(*walk, "init", Dynamic(1));
    // Reached only if the write did not throw.
    ADD_FAILURE() << "a method cannot be written";
  } catch (const core::ThrownString& e) {
    EXPECT_EQ(e.text(), "Invalid field:init");
  }
  // Reading an unknown name gives null and does not throw.
  EXPECT_TRUE(core::getField(*walk, "nothing").isNull());
  // A field of another class than declared is stored as null.
  core::setField(*walk, "team", Dynamic(core::make<core::Array>()));
  EXPECT_FALSE(walk->team);
}

TEST_F(ScriptTest, DisableThisBehaviorReachesTheScene) {
  walk->disableThisBehavior();
  EXPECT_FALSE(walkBehavior->enabled);
  // The fallback script has no behaviour: nothing happens.
  SceneScript fallback;
  fallback.disableThisBehavior();
}

TEST_F(ScriptTest, PropertyChangesReachTheirListenersOnlyAfterTheFirstRegistration) {
  // Without a registered listener the notification does nothing, and checkProperties stays false.
  walk->propertyChanged("speed", Dynamic(1));
  EXPECT_FALSE(walk->checkProperties);
  // Written before the listener exists, so this 3 is not heard; the two lines expected below come
  // from the two later writes of the same value.
  engine->behaviors->setAttribute("Walk", "speed", Dynamic(3));
  walk->addPropertyChangeListener("speed", Dynamic(), listener("first"));
  engine->behaviors->setAttribute("Walk", "speed", Dynamic(3));
  engine->behaviors->setAttribute("Walk", "speed", Dynamic(3));  // equal writes notify too
  EXPECT_EQ(Journal::take(), (std::vector<std::string>{"first 3", "first 3"}));
  EXPECT_EQ(walk->equalityPairs->size(), 0u) << "one key, no pair";
  walk->clearListeners();
  engine->behaviors->setAttribute("Walk", "speed", Dynamic(4));
  EXPECT_TRUE(Journal::take().empty());
  // Clearing the listeners does not switch the checking off again.
  EXPECT_TRUE(walk->checkProperties);
}

TEST_F(ScriptTest, ATwoKeyListenerThatRemovesItselfLeavesBothLists) {
  Ref<core::Function> pair;
  // The variable is captured by reference because the function has to name itself, and it is
  // assigned only after the listener has been made.
  pair = listener("pair", [&](core::Array& list) {
    if (walk->speed == 2) list.remove(Dynamic(pair));
  });
  // Registers one function under two keys. The label write calls it and then the listener behind
  // it. The speed write has already stored 2 when the function runs, so it removes itself from the
  // speed list. The second label write reaches only the other listener, which shows that it left
  // the label list as well, and its entry in equalityPairs is gone too.
  walk->addPropertyChangeListener("speed", Dynamic("label"), pair);
  walk->addPropertyChangeListener("label", Dynamic(), listener("behind"));
  engine->behaviors->setAttribute("Walk", "label", Dynamic("a"));
  engine->behaviors->setAttribute("Walk", "speed", Dynamic(2));
  engine->behaviors->setAttribute("Walk", "label", Dynamic("b"));
  EXPECT_EQ(Journal::take(), (std::vector<std::string>{"pair a", "behind a", "pair 2", "behind b"}));
  EXPECT_EQ(walk->equalityPairs->size(), 0u);
  pair = nullptr;
}

TEST_F(ScriptTest, ListenersAddedOrRemovedDuringTheWalk) {
  Ref<core::Function> leaving;
  // Removing itself while the list is being walked must not make the walk skip the next listener,
  // so "adder 5" is still expected.
  leaving = listener("leaving", [&](core::Array& list) { list.remove(Dynamic(leaving)); });
  bool added = false;
  walk->addPropertyChangeListener("speed", Dynamic(), leaving);
  walk->addPropertyChangeListener("speed", Dynamic(), listener("adder", [&](core::Array& list) {
                                    // The new listener goes to the end of the list being walked
                                    // and is reached in the same notification, hence "new 5" after
                                    // "last 5". The flag keeps a further call from adding another.
                                    if (!added) list.push(Dynamic(listener("new")));
                                    added = true;
                                  }));
  // The thrown text ends up in the traces, and the listeners after this one still run.
  walk->addPropertyChangeListener("speed", Dynamic(), core::Function::make([](core::Args) -> Dynamic {
                                    throw core::ThrownString("listener broke");
                                  }));
  walk->addPropertyChangeListener("speed", Dynamic(), listener("last"));
  engine->behaviors->setAttribute("Walk", "speed", Dynamic(5));
  EXPECT_EQ(Journal::take(), (std::vector<std::string>{"leaving 5", "adder 5", "last 5", "new 5"}));
  EXPECT_EQ(traces.take(), (std::vector<std::string>{"listener broke"}));
  leaving = nullptr;
}

TEST_F(ScriptTest, TweenNumberMovesAFieldInLogicTime) {
  walk->tweenNumber("speed", 10, Dynamic(), nullptr);
  // At 10 ms a step, 50 steps are 500 ms, half of the one second, so the field is halfway from 0
  // to 10.
  step(50);
  EXPECT_EQ(walk->speed, 5);
  step(50);
  EXPECT_EQ(walk->speed, 10) << "a null duration is one second";
  // A second tween on the field continues from where it is.
  walk->tweenNumber("speed", 0, Dynamic(0.1), nullptr);
  // The table holds one tween for each field name, so the second replaces the first. It runs from
  // 10 to 0 in 0.1 seconds, or 10 steps, and stands at 5 after five of them.
  EXPECT_EQ(walk->attributeTweens->size(), 1u);
  step(5);
  EXPECT_EQ(walk->speed, 5);
  step(5);
  EXPECT_EQ(walk->speed, 0);
}

TEST_F(ScriptTest, PausedTweensWaitUntilRestarted) {
  walk->tweenNumber("speed", 100, Dynamic(1), nullptr);
  walk->tweenNumber("weight", 100, Dynamic(1), nullptr);
  // Going from 0 to 100 in one second adds 1 a step, so both fields stand at 10 when they are
  // paused.
  step(10);
  walk->pauseTweens();
  step(10);
  EXPECT_EQ(walk->speed, 10);
  EXPECT_DOUBLE_EQ(walk->weight, 10);
  walk->tweenNumber("speed", 0, Dynamic(1), nullptr);  // restarting clears its pause
  // The new tween starts from the paused value 10 and heads for 0, which makes 5 after half a
  // second.
  step(50);
  EXPECT_EQ(walk->speed, 5);
  EXPECT_DOUBLE_EQ(walk->weight, 10) << "the other stays paused";
  walk->unpauseTweens();
  step(10);
  EXPECT_DOUBLE_EQ(walk->weight, 20);
  // Aborting leaves the field at the value it had reached, here 20, and does not jump to the
  // target.
  walk->abortTweenNumber("weight");
  walk->abortTweenNumber("label");  // never tweened: nothing
  step(10);
  EXPECT_DOUBLE_EQ(walk->weight, 20);
}

TEST_F(ScriptTest, ADroppedScriptsTweensStop) {
  walk->tweenNumber("speed", 100, Dynamic(1), nullptr);
  step(1);
  EXPECT_FALSE(TweenManager::activeObjects->empty());
  engine->behaviors->destroy();  // the script goes with its behaviour
  EXPECT_TRUE(TweenManager::activeObjects->empty());
  step(1);
}

// The number tweens' table is a field a script can write, null included. A
// tween the table no longer lists is not cancelled when the script goes: its
// callback must not reach the script then, nor a tween gone before it.
TEST_F(ScriptTest, NumberTweensOutliveTheirTableAndTheScript) {
  walk->tweenNumber("speed", 100, Dynamic(1), nullptr);
  // Holding the tween and its callback lets the test call the callback by hand after the script
  // has gone.
  Ref<core::Object> tween = walk->attributeTweens->get("speed").asRef<core::Object>();
  Ref<core::Function> callback = core::getField(*tween, core::Name("onUpdate")).asRef<core::Function>();
  ASSERT_TRUE(callback);
  core::setField(*walk, core::Name("attributeTweens"), Dynamic());
  // With the table null, pausing, unpausing and aborting have nothing to work on and must simply
  // return.
  walk->pauseTweens();
  walk->unpauseTweens();
  walk->abortTweenNumber("speed");
  walk->tweenNumber("weight", 100, Dynamic(1), nullptr);  // a new table
  step(10);
  EXPECT_DOUBLE_EQ(walk->weight, 10);
  engine->behaviors->destroy();
  // The test lets go of the behaviour and clears its plain pointer, since the script no longer
  // exists.
  walkBehavior = nullptr;
  walk = nullptr;
  step(10);  // the unlisted tween still runs
  // The callback is called once while the test still holds the tween and once more after letting
  // it go; neither call may touch the script.
  callback->call(core::Args());
  tween = nullptr;
  callback->call(core::Args());
}

}  // namespace
}  // namespace behavior_test
