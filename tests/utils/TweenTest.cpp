/*
 * Tests the tweens and the static TweenManager that drives them. Starting a tween puts it on the
 * manager's active list; an update call moves the listed tweens on by the given time, sets their
 * values through the easing curve and runs their update callbacks. A tween that reaches its
 * duration moves to the finished list, runs its completion callback and is dropped from that list
 * at the next update. Many tests change the lists from inside callbacks or by name, since the
 * manager must then still advance and complete a tween only once. The lists are static, so the
 * fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include "utils/UtilsTestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/Array.h"
#include "core/Reflect.h"
#include "utils/motion/Easing.h"
#include "utils/motion/TweenFloat.h"
#include "utils/motion/TweenFloat2.h"
#include "utils/motion/TweenManager.h"
#include "utils/motion/TweenTimer.h"

using namespace com::tessary::utils::motion;
using core::Ref;

namespace {

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    utils_test::registerClasses();
    TweenManager::resetStatics();
  }
  void TearDown() override { TweenManager::resetStatics(); }

  // Compares object identity and answers a count rather than yes or no, so that a tween listed
  // twice is noticed.
  static long countIn(const Ref<core::Array>& list, const TweenObject* t) {
    const auto& items = list->items();
    return std::count_if(items.begin(), items.end(), [&](const core::Dynamic& e) { return e.asObject() == t; });
  }
  static bool inList(const Ref<core::Array>& list, const TweenObject* t) { return countIn(list, t) > 0; }
  static Ref<core::Function> fn(std::function<void()> body) {
    // The body is moved into the function object, but what it captured by reference stays in the
    // test and must outlive the updates.
    return core::Function::make([body = std::move(body)](core::Args) {
      body();
      return core::Dynamic();
    });
  }
};

TEST_F(TweenTest, LinearRunOverThreeStepsUpdatesThenCompletesOnce) {
  auto t = core::make<TweenFloat>();
  std::vector<std::string> calls;
  t->tween(0, 100, Easing::linear, 25)
      ->doOnUpdate(fn([&] { calls.push_back("update " + core::numberToString(t->value)); }))
      ->doOnComplete(
          fn([&] { calls.push_back(std::string("complete ") + (t->active ? "active" : "idle")); }));
  // Starting alone does not count as an update; the flag is set by the first step.
  EXPECT_FALSE(t->updated);

  std::vector<int> times;
  std::vector<double> values;
  for (int step = 0; step < 3; ++step) {
    TweenManager::update(10);
    times.push_back(t->time);
    values.push_back(t->value);
  }
  // The third step would reach 30 and is cut to the duration of 25. The values follow as 100 *
  // 10/25 = 40, 100 * 20/25 = 80 and 100.
  EXPECT_EQ(times, (std::vector<int>{10, 20, 25}));
  EXPECT_EQ(values, (std::vector<double>{40, 80, 100}));
  // The last step runs the update callback before the completion callback, and active is already
  // false when the latter looks.
  EXPECT_EQ(calls, (std::vector<std::string>{"update 40", "update 80", "update 100", "complete idle"}));
  EXPECT_TRUE(inList(TweenManager::finishedObjects, t.get()));
  EXPECT_FALSE(inList(TweenManager::activeObjects, t.get()));
  EXPECT_TRUE(t->updated);

  // The next update clears the finished list and the updated flag; finished stays set, and no
  // callback runs again.
  TweenManager::update(10);
  EXPECT_FALSE(inList(TweenManager::finishedObjects, t.get()));
  EXPECT_FALSE(inList(TweenManager::activeObjects, t.get()));
  EXPECT_FALSE(t->updated);
  EXPECT_TRUE(t->finished);
  EXPECT_EQ(calls.size(), 4u);
}

TEST_F(TweenTest, ZeroDurationCompletesInsideTheCallWithCallbacksAttachedBefore) {
  auto t = core::make<TweenFloat>();
  int updates = 0, completes = 0, lateCompletes = 0;
  // Set before the start because a zero duration finishes inside tween itself. The callback
  // chained on after the call comes too late, so lateCompletes stays 0.
  t->onUpdate = fn([&] { ++updates; });
  t->onComplete = fn([&] { ++completes; });
  t->tween(3, 7, nullptr, 0)->doOnComplete(fn([&] { ++lateCompletes; }));
  EXPECT_EQ(t->value, 7);
  // The zero is stored as 1, so a division by the duration stays defined.
  EXPECT_EQ(t->duration, 1);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(lateCompletes, 0);
  EXPECT_TRUE(inList(TweenManager::finishedObjects, t.get()));
  EXPECT_TRUE(TweenManager::activeObjects->empty());
  // The null curve passed to tween was replaced by the linear one.
  EXPECT_EQ(t->easing.get(), Easing::linear.get());
}

TEST_F(TweenTest, ACurveWrittenNullByNameRunsLinear) {
  auto t = core::make<TweenFloat>();
  t->tween(0, 10, Easing::quadIn, 100);
  // Null and a value that is no function are both taken as linear.
  for (const core::Dynamic& none : {core::Dynamic(), core::Dynamic(3)}) {
    core::setField(*t, "easing", none);
    EXPECT_EQ(core::getField(*t, "easing").asObject(), Easing::linear.get());
  }
  TweenManager::update(50);
  // Halfway through, linear gives 5, where the quadratic curve given at the start would give 2.5.
  EXPECT_DOUBLE_EQ(t->value, 5);
}

TEST_F(TweenTest, NegativeDurationCompletesOnTheFirstAdvanceAtTheEndValue) {
  auto t = core::make<TweenFloat>();
  t->tween(0, 5, Easing::quadIn, -30);
  TweenManager::update(10);
  EXPECT_TRUE(t->finished);
  // The end value is set exactly, whatever the ratio of time to a negative duration would give.
  EXPECT_EQ(t->value, 5);
}

TEST_F(TweenTest, RestartKeepsOneEntryResetsTimeAndKeepsCallbacks) {
  auto t = core::make<TweenFloat>();
  int updates = 0;
  t->tween(0, 10, Easing::linear, 100)->doOnUpdate(fn([&] { ++updates; }));
  TweenManager::update(10);
  t->tween(50, 60, Easing::linear, 20);
  EXPECT_EQ(t->time, 0);
  // A restart sets the new start value at once, without waiting for a step.
  EXPECT_EQ(t->value, 50);
  EXPECT_FALSE(t->updated);
  EXPECT_EQ(countIn(TweenManager::activeObjects, t.get()), 1);
  TweenManager::update(10);
  // 50 + 10 * 10/20 = 55, which uses only the time since the restart.
  EXPECT_EQ(t->value, 55);
  // One update before the restart and one after: the restart kept the callback but did not run it.
  EXPECT_EQ(updates, 2);
}

// Listing a running tween again, as a script may by name, keeps its one
// entry: it advances once a step and a cancel stops it.
TEST_F(TweenTest, MarkingAListedTweenActiveAgainKeepsOneEntry) {
  auto t = core::make<TweenFloat>();
  t->tween(0, 100, Easing::linear, 100);
  const core::Class& manager = *core::Class::forName("com.tessary.utils.motion.TweenManager");
  const core::Dynamic again[] = {core::Dynamic(t)};
  core::callStatic(manager, "markActive", again);
  TweenManager::markActive(t);
  EXPECT_EQ(countIn(TweenManager::activeObjects, t.get()), 1);
  TweenManager::update(10);
  // A tween with a second or third entry would stand at 20 or 30 after this one step.
  EXPECT_EQ(t->time, 10);
  EXPECT_EQ(t->value, 10);
  TweenManager::cancel(t);
  EXPECT_TRUE(TweenManager::activeObjects->empty());
  TweenManager::update(10);
  EXPECT_EQ(t->time, 10);
}

TEST_F(TweenTest, CancelStopsWithoutCallbacksAndCancelOfAnIdleTweenDoesNothing) {
  auto t = core::make<TweenFloat>();
  int calls = 0;
  t->tween(0, 10, Easing::linear, 100)->doOnUpdate(fn([&] { ++calls; }))->doOnComplete(fn([&] { ++calls; }));
  TweenManager::update(10);
  // Set only to show that cancel clears the paused flag along with the others.
  t->paused = true;
  TweenManager::cancel(t);
  EXPECT_EQ(calls, 1);
  // Stays at 10 * 10/100 = 1, as cancel does not move the value to either end.
  EXPECT_EQ(t->value, 1);
  EXPECT_FALSE(t->active || t->paused || t->updated || t->finished);
  EXPECT_TRUE(TweenManager::activeObjects->empty());
  EXPECT_TRUE(TweenManager::finishedObjects->empty());

  auto idle = core::make<TweenFloat>();
  // Set by hand: cancel and finish must leave a tween alone that is not running, so this flag has
  // to survive both.
  idle->finished = true;
  TweenManager::cancel(idle);
  TweenManager::finish(idle);
  EXPECT_TRUE(idle->finished);
  EXPECT_TRUE(TweenManager::finishedObjects->empty());
}

TEST_F(TweenTest, FinishJumpsToTheEndAndRunsBothCallbacks) {
  auto t = core::make<TweenFloat2>();
  std::vector<std::string> calls;
  // Takes start and end of the first value, then start and end of the second, then the curve and
  // the duration.
  t->tween(0, 10, 100, 200, Easing::quadOut, 500)
      ->doOnUpdate(fn([&] { calls.push_back("update"); }))
      ->doOnComplete(fn([&] { calls.push_back("complete"); }));
  TweenManager::update(10);
  TweenManager::finish(t);
  EXPECT_EQ(t->value1, 10);
  EXPECT_EQ(t->value2, 200);
  // The first update comes from the step; the second update and the completion come from finish.
  EXPECT_EQ(calls, (std::vector<std::string>{"update", "update", "complete"}));
  EXPECT_TRUE(inList(TweenManager::finishedObjects, t.get()));
  EXPECT_TRUE(TweenManager::activeObjects->empty());
}

TEST_F(TweenTest, FinishOfAPausedTweenCompletesIt) {
  auto t = core::make<TweenFloat>();
  int completes = 0;
  t->tween(0, 10, Easing::linear, 100)->doOnComplete(fn([&] { ++completes; }));
  t->paused = true;
  // The pause holds back update only; finish completes the tween and clears the flag.
  TweenManager::finish(t);
  EXPECT_EQ(t->value, 10);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(t->active);
  EXPECT_FALSE(t->paused);
  EXPECT_TRUE(t->finished);
  // It can be started again like any finished tween.
  t->tween(0, 10, Easing::linear, 100);
  EXPECT_EQ(countIn(TweenManager::activeObjects, t.get()), 1);
}

TEST_F(TweenTest, PausedTweenHoldsItsTimeAndContinuesWhenResumed) {
  auto t = core::make<TweenFloat>();
  t->tween(0, 100, Easing::linear, 100);
  TweenManager::update(10);
  t->paused = true;
  TweenManager::update(10);
  TweenManager::update(10);
  // The two updates made during the pause left the time at 10, though the tween kept its place in
  // the list.
  EXPECT_EQ(t->time, 10);
  EXPECT_EQ(t->value, 10);
  EXPECT_TRUE(inList(TweenManager::activeObjects, t.get()));
  t->paused = false;
  TweenManager::update(10);
  // Time goes on from 10 to 20, so the time spent paused is not caught up.
  EXPECT_EQ(t->value, 20);
}

TEST_F(TweenTest, TimerHasOnlyCallbacksAndFinishesAfterTheCeilingOfItsSteps) {
  int completes = 0;
  Ref<TweenTimer> timer = TweenManager::timer(25);
  // The callback can be attached after the start here, because a timer of 25 does not finish
  // inside the call.
  timer->onComplete = fn([&] { ++completes; });
  EXPECT_EQ(timer->easing.get(), Easing::linear.get());
  TweenManager::update(10);
  TweenManager::update(10);
  EXPECT_EQ(completes, 0);
  TweenManager::update(10);
  EXPECT_EQ(completes, 1);
  // Steps of 10 reach 25 on the third update, and the time is cut to the duration instead of
  // standing at 30.
  EXPECT_EQ(timer->time, 25);
}

TEST_F(TweenTest, TimeNeverOverflows) {
  auto t = core::make<TweenFloat>();
  // Duration and step are both the largest 32-bit integer, so a single step has to land exactly on
  // the end.
  t->tween(0, 1, Easing::linear, 2147483647);
  TweenManager::update(2147483647);
  EXPECT_TRUE(t->finished);
  EXPECT_EQ(t->value, 1);
}

// A callback that cancels another tween moves the last entry into the gap; the
// moved tween must not be advanced a second time in that step.
TEST_F(TweenTest, CancellingAnotherTweenDuringTheWalkAdvancesEveryTweenOnce) {
  std::vector<Ref<TweenFloat>> t;
  for (int i = 0; i < 4; ++i) t.push_back(core::make<TweenFloat>());
  // Listed in index order, so the list slots match the indices until the cancel.
  for (auto& tw : t) tw->tween(0, 100, Easing::linear, 100);
  // Walk order is index 3, 2, 1, 0; tween 2 cancels tween 0, which moves the
  // already advanced tween 3 into slot 0.
  t[2]->onUpdate = fn([&] { TweenManager::cancel(t[0]); });
  TweenManager::update(10);
  // Would be 20 if the walk met this tween again in slot 0.
  EXPECT_EQ(t[3]->time, 10);
  EXPECT_EQ(t[2]->time, 10);
  EXPECT_EQ(t[1]->time, 10);
  // Cancelled before the walk came to it, so it never advanced.
  EXPECT_EQ(t[0]->time, 0);
}

TEST_F(TweenTest, FinishingAnotherTweenDuringTheWalkCompletesItOnce) {
  auto a = core::make<TweenFloat>();
  auto b = core::make<TweenFloat>();
  auto c = core::make<TweenFloat>();
  int bCompletes = 0, cUpdates = 0;
  a->tween(0, 1, Easing::linear, 100);
  b->tween(0, 1, Easing::linear, 100)->doOnComplete(fn([&] { ++bCompletes; }));
  c->tween(0, 1, Easing::linear, 100)->doOnUpdate(fn([&] { ++cUpdates; }));
  // Walk: c (index 2), b, a. a's callback finishes b and then c again.
  a->onUpdate = fn([&] {
    // Both tweens were already advanced in this step and wait in the list with time left, so
    // finish is what completes them.
    TweenManager::finish(b);
    TweenManager::finish(c);
  });
  TweenManager::update(10);
  EXPECT_EQ(bCompletes, 1);
  EXPECT_EQ(cUpdates, 2);  // its own advance, then the finish
  EXPECT_EQ(countIn(TweenManager::finishedObjects, b.get()), 1);
  EXPECT_EQ(countIn(TweenManager::finishedObjects, c.get()), 1);
  // Only a is left, and the two removals during its own callback did not make it advance twice.
  EXPECT_EQ(TweenManager::activeObjects->size(), 1u);
  EXPECT_EQ(a->time, 10);
}

TEST_F(TweenTest, TweenStartedDuringTheWalkFirstRunsInTheNextStep) {
  auto a = core::make<TweenFloat>();
  auto late = core::make<TweenFloat>();
  a->tween(0, 1, Easing::linear, 100)->doOnUpdate(fn([&] {
    // Without the test for active, the second step would start the late tween again and put its
    // time back to 0.
    if (!late->active) late->tween(0, 100, Easing::linear, 100);
  }));
  TweenManager::update(10);
  // The new entry joined the list while the walk was under way and is not visited until the next
  // update.
  EXPECT_EQ(late->time, 0);
  TweenManager::update(10);
  EXPECT_EQ(late->time, 10);
}

TEST_F(TweenTest, RestartFromItsOwnCompletionKeepsOneEntryAtNormalSpeed) {
  auto t = core::make<TweenFloat>();
  int runs = 0;
  t->tween(0, 10, Easing::linear, 20)->doOnComplete(fn([&] {
    // Starts the tween again from inside its own completion, which works only if it has already
    // left the active list by then.
    if (++runs < 3) t->tween(0, 10, Easing::linear, 20);
  }));
  TweenManager::update(10);
  TweenManager::update(10);
  EXPECT_EQ(runs, 1);
  // The restart must neither be lost when the manager finishes its work on the completed run nor
  // be listed twice.
  EXPECT_EQ(countIn(TweenManager::activeObjects, t.get()), 1);
  EXPECT_TRUE(t->active);
  TweenManager::update(10);
  // One step of 10 in the second run; two entries would have made it 20.
  EXPECT_EQ(t->time, 10);
  EXPECT_EQ(countIn(TweenManager::activeObjects, t.get()), 1);
}

TEST_F(TweenTest, FinishCalledFromItsOwnCompletionDoesNotCompleteTwice) {
  auto t = core::make<TweenFloat>();
  int completes = 0;
  t->tween(0, 10, Easing::linear, 10)->doOnComplete(fn([&] {
    ++completes;
    // The tween is no longer active while its completion runs, so this call has nothing to do and
    // cannot recurse.
    TweenManager::finish(t);
  }));
  TweenManager::update(10);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(countIn(TweenManager::finishedObjects, t.get()), 1);
}

// Scripts reach the active list by name and may take entries out of it or put
// values into it, which moves the tweens after them: the manager still finds
// each tween where it now is, so it finishes once, leaves the list and its
// callbacks stop, and cancel and restart find it too.
TEST_F(TweenTest, TweensMovedByAScriptsChangeOfTheListStillFinishOnce) {
  // One way of changing the list by name. The arguments are built by a function, since they may
  // need the first tween, which is made anew for each case.
  struct Case {
    const char* name;
    const char* method;
    // The arguments, given the first tween; and how many tweens the change
    // takes out of the list from the front.
    std::vector<core::Dynamic> (*args)(const Ref<TweenFloat>& first);
    int removed;
  };
  const Case cases[] = {
      {"insert a text before every tween", "insert",
       [](const Ref<TweenFloat>&) { return std::vector<core::Dynamic>{0, "not a tween"}; }, 0},
      {"unshift an object that is no tween", "unshift",
       [](const Ref<TweenFloat>&) { return std::vector<core::Dynamic>{core::Dynamic(core::make<core::Array>())}; }, 0},
      {"shift the first tween out", "shift", [](const Ref<TweenFloat>&) { return std::vector<core::Dynamic>{}; }, 1},
      {"splice out the first two", "splice", [](const Ref<TweenFloat>&) { return std::vector<core::Dynamic>{0, 2}; },
       2},
      {"remove the first tween", "remove",
       [](const Ref<TweenFloat>& first) { return std::vector<core::Dynamic>{core::Dynamic(first)}; }, 1},
  };
  const core::Class& manager = *core::Class::forName("com.tessary.utils.motion.TweenManager");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share the static lists, so leftovers of one would shift the slots of the next.
    TweenManager::resetStatics();
    constexpr int kTweens = 5;
    std::vector<Ref<TweenFloat>> t;
    std::vector<int> updates(kTweens), completes(kTweens);
    for (int i = 0; i < kTweens; ++i) {
      t.push_back(core::make<TweenFloat>());
      // The index is captured by value, as the loop variable is gone when the callback runs.
      t[i]->onUpdate = fn([&updates, i] { ++updates[i]; });
      t[i]->onComplete = fn([&completes, i] { ++completes[i]; });
      t[i]->tween(0, 100, Easing::linear, 30);
    }
    core::Dynamic list = core::getStatic(manager, "activeObjects");
    ASSERT_NE(list.as<core::Array>(), nullptr);
    const std::vector<core::Dynamic> args = c.args(t[0]);
    // Works on the manager's own list behind its back: inserting at the front moves the tweens one
    // slot up, and removing moves them down.
    core::callMethod(*list.asObject(), c.method, args);

    // A restart keeps the tween's one entry; a cancel takes it out.
    t[2]->tween(0, 100, Easing::linear, 30);
    // Tween 2 is listed in all the cases, even after the first two are spliced out, so the restart
    // must find its entry and not add another.
    EXPECT_EQ(countIn(TweenManager::activeObjects, t[2].get()), 1);
    // Cancels the last tween, whose slot has changed as well; it is left out of the checks for
    // finished tweens below.
    TweenManager::cancel(t[kTweens - 1]);
    EXPECT_FALSE(inList(TweenManager::activeObjects, t[kTweens - 1].get()));
    EXPECT_FALSE(t[kTweens - 1]->active);

    // Three steps of 10 bring the remaining tweens to their duration of 30, and the finished list
    // still holds them after the third.
    for (int step = 0; step < 3; ++step) TweenManager::update(10);
    // Starts after the tweens the script took out and stops before the cancelled one.
    for (int i = c.removed; i < kTweens - 1; ++i) {
      SCOPED_TRACE("tween " + std::to_string(i));
      EXPECT_TRUE(t[i]->finished);
      EXPECT_EQ(t[i]->value, 100);
      EXPECT_EQ(completes[i], 1);
      EXPECT_EQ(countIn(TweenManager::finishedObjects, t[i].get()), 1);
    }
    // Further steps empty the finished list and would raise the counters if a tween were still
    // being advanced.
    for (int step = 0; step < 3; ++step) TweenManager::update(10);
    for (int i = 0; i < kTweens; ++i) {
      SCOPED_TRACE("tween " + std::to_string(i));
      EXPECT_FALSE(inList(TweenManager::activeObjects, t[i].get()));
      // Tweens taken out by the script or cancelled never had an update; the others had three and
      // then no more.
      EXPECT_EQ(updates[i], i < c.removed || i == kTweens - 1 ? 0 : 3);
      EXPECT_EQ(completes[i], i < c.removed || i == kTweens - 1 ? 0 : 1);
    }
    EXPECT_TRUE(TweenManager::finishedObjects->empty());
  }
}

TEST_F(TweenTest, ResetDropsTheListsAndAnOldRunningTweenCanBeListedAgain) {
  auto t = core::make<TweenFloat>();
  t->tween(0, 10, Easing::linear, 100);
  TweenManager::resetStatics();
  EXPECT_TRUE(TweenManager::activeObjects->empty());
  // The reset forgets the lists but does not touch the tweens, so this one still says it is active
  // while nothing advances it.
  EXPECT_TRUE(t->active);
  TweenManager::update(10);
  EXPECT_EQ(t->time, 0);
  // The start must not trust the active flag alone, or the tween would never get back into the new
  // list.
  t->tween(0, 10, Easing::linear, 100);
  EXPECT_EQ(countIn(TweenManager::activeObjects, t.get()), 1);
}

TEST_F(TweenTest, OvershootingCurveIsNotClamped) {
  auto t = core::make<TweenFloat>();
  t->tween(0, 100, Easing::backOut, 100);
  for (int i = 0; i < 7; ++i) TweenManager::update(10);
  // At 70 of 100 this curve has already passed its end, so the value may lie outside the range
  // from start to end.
  EXPECT_GT(t->value, 100);
}

TEST_F(TweenTest, TweensAreReachableByName) {
  Ref<core::Object> obj = core::createInstance("com.tessary.utils.motion.TweenFloat2");
  ASSERT_TRUE(obj);
  const core::Dynamic args[] = {0, 10, 20, 40, core::Dynamic(Easing::linear), 20};
  core::Dynamic same = core::callMethod(*obj, "tween", args);
  // tween answers the tween itself, which is what lets the callback setters be chained onto it.
  EXPECT_EQ(same.asObject(), obj.get());
  const core::Class& manager = *core::Class::forName("com.tessary.utils.motion.TweenManager");
  const core::Dynamic step[] = {10};
  core::callStatic(manager, "update", step);
  // A step of 10 out of 20 is halfway: 0 to 10 gives 5, and 20 to 40 gives 30.
  EXPECT_EQ(core::getField(*obj, "value1").toFloat(), 5);
  EXPECT_EQ(core::getField(*obj, "value2").toFloat(), 30);
  EXPECT_TRUE(core::getField(*obj, "updated").toBool());
  // Kept in a variable so that the list stays referenced while the raw pointer below is used.
  core::Dynamic activeValue = core::getStatic(manager, "activeObjects");
  auto* active = activeValue.as<core::Array>();
  ASSERT_NE(active, nullptr);
  EXPECT_EQ(active->size(), 1u);
  // Holds the running tween, despite the name, as the argument for cancel.
  const core::Dynamic none[] = {core::Dynamic(obj)};
  core::callStatic(manager, "cancel", none);
  EXPECT_TRUE(TweenManager::activeObjects->empty());
  // The list read by name is the manager's own, not a copy of it.
  EXPECT_TRUE(active->empty());
  EXPECT_FALSE(core::getField(*obj, "active").toBool());
}

}  // namespace
