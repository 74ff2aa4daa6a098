// Timed tasks: when they fire in logic steps, pausing, their actors' lives
// and failing functions.
#include "BehaviorFixture.h"
#include "behavior/TimedTask.h"
#include "support/AllocationCounter.h"

namespace behavior_test {
namespace {

using com::tessary::behavior::TimedTask;

// A function that notes the step it runs in and then runs `also`.
Ref<core::Function> noting(std::vector<int>& steps, const int& step,
                           std::function<void(TimedTask&)> also = nullptr) {
  return core::Function::make([&steps, &step, also](core::Args a) {
    steps.push_back(step);
    if (also) also(*a[0].as<TimedTask>());
    return Dynamic();
  });
}

class TaskTest : public BehaviorTest {
 protected:
  // Runs n steps, counting them from 1.
  void run(int n) {
    for (int i = 0; i < n; ++i) {
      ++stepNo;
      step();
    }
  }
  int stepNo = 0;
  std::vector<int> steps;
};

TEST_F(TaskTest, DelaysAndIntervalsInLogicSteps) {
  struct Case {
    const char* call;
    double ms;
    std::vector<int> firesIn;
    int32_t interval;
  };
  const std::vector<Case> cases = {
      {"runLater", 25, {3}, 25},
      {"runLater", 0, {1}, 0},
      {"runLater", -40, {1}, -40},
      {"runLater", 99.9, {10}, 99},
      {"runPeriodically", 15, {2, 3, 5, 6, 8, 9}, 15},
      {"runPeriodically", 5, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 5},  // at most once a step
  };
  for (const Case& c : cases) {
    engine->tasks = core::make<core::Array>();
    stepNo = 0;
    steps.clear();
    const Dynamic args[] = {Dynamic(c.ms), Dynamic(noting(steps, stepNo))};
    Ref<TimedTask> task =
        core::callStatic(Script::staticClass(), core::Name(c.call), args).asRef<TimedTask>();
    ASSERT_TRUE(task) << c.call;
    EXPECT_EQ(task->interval, c.interval) << c.call << " " << c.ms;
    EXPECT_EQ(task->actor, nullptr);
    run(10);
    EXPECT_EQ(steps, c.firesIn) << c.call << " " << c.ms;
    EXPECT_EQ(engine->tasks->contains(Dynamic(task)), task->repeats) << "a once-only task leaves the list";
  }
  EXPECT_EQ(core::callStatic(Script::staticClass(), "getStepSize", {}).toInt(), 10);
}

TEST_F(TaskTest, TheFunctionDecidesByRepeatsNotByDone) {
  auto stopping = Script::runPeriodically(10, noting(steps, stepNo, [](TimedTask& t) { t.repeats = false; }));
  auto carryingOn = Script::runPeriodically(10, noting(steps, stepNo, [](TimedTask& t) { t.done = true; }));
  run(3);
  EXPECT_EQ(steps, (std::vector<int>{1, 1, 2, 3}));
  EXPECT_TRUE(stopping->done);
  EXPECT_FALSE(engine->tasks->contains(Dynamic(stopping)));
  carryingOn->done = true;  // from outside: removed at the next step without a call
  run(1);
  EXPECT_EQ(steps.size(), 4u);
  EXPECT_TRUE(engine->tasks->empty());
}

TEST_F(TaskTest, WhileTheGameIsPausedUnboundTasksWait) {
  Script::runLater(20, noting(steps, stepNo));
  Engine::paused = true;
  run(5);
  EXPECT_TRUE(steps.empty());
  Engine::paused = false;
  run(2);
  EXPECT_EQ(steps, (std::vector<int>{7}));
}

TEST_F(TaskTest, AThrownTextIsTracedAndTheStepGoesOn) {
  auto failing = Script::runPeriodically(15, core::Function::make([&](core::Args) -> Dynamic {
                                           steps.push_back(stepNo);
                                           throw core::ThrownString("task failed");
                                         }));
  int updates = 0;
  engine->whenUpdatedListeners->push(Dynamic(core::Function::make([&](core::Args) {
    ++updates;
    return Dynamic();
  })));
  auto nothing = Script::runLater(10, nullptr);
  run(6);
  EXPECT_EQ(steps, (std::vector<int>{2, 3, 5, 6})) << "the period is kept";
  EXPECT_EQ(updates, 6) << "the step's update listeners still ran";
  EXPECT_EQ(traces.count("task failed"), 4);
  EXPECT_EQ(traces.count("Null Function Pointer"), 1);
  EXPECT_TRUE(nothing->done);
  ASSERT_FALSE(traces.positions.empty());
  EXPECT_EQ(traces.positions.back().className, "com.tessary.behavior.TimedTask");
  EXPECT_EQ(traces.positions.back().method, "update");
  EXPECT_FALSE(failing->done);
}

// A script scheduling a step of its own over and over: once the first tasks
// have ended, each new one is made in the memory of one that ended, and
// starts afresh from its own delay.
// Timers and intervals written by name at the ends of their range: an overdue
// task stays due, and a timer pushed far off stays far off; neither wraps round.
TEST_F(TaskTest, TimersAtTheEndsOfTheirRangeDoNotWrapRound) {
  int calls = 0;
  auto task = core::make<TimedTask>(core::Function::make([&calls](core::Args) {
                                      ++calls;
                                      return Dynamic();
                                    }),
                                    10, true, nullptr);
  core::setField(*task, "timer", Dynamic(INT32_MIN));
  const Dynamic elapsed[] = {Dynamic(10)};
  core::callMethod(*task, "update", elapsed);
  EXPECT_EQ(calls, 1) << "far overdue, it is due";
  // An interval below 0 keeps a repeating task due in every step.
  core::setField(*task, "interval", Dynamic(-10));
  for (int i = 0; i < 3; ++i) core::callMethod(*task, "update", elapsed);
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(task->timer, INT32_MIN);
  // Time running backwards puts it far off, but not past the end.
  core::setField(*task, "timer", Dynamic(5));
  const Dynamic backwards[] = {Dynamic(INT32_MIN)};
  core::callMethod(*task, "update", backwards);
  EXPECT_EQ(task->timer, INT32_MAX);
  EXPECT_EQ(calls, 4);
}

TEST_F(TaskTest, TasksScheduledOverAndOverAllocateNothingOnceWarmAndEachStartsAfresh) {
  int fired = 0;
  const Ref<core::Function> again = core::Function::make([&](core::Args a) {
    ++fired;
    a[0].as<TimedTask>()->interval = -1;  // what a function changes stays with its task
    return Dynamic();
  });
  auto scheduleAndRun = [&] {
    Ref<TimedTask> t = Script::runLater(20, again);
    EXPECT_EQ(t->timer, 20);
    EXPECT_EQ(t->interval, 20);
    EXPECT_FALSE(t->done || t->repeats || t->actor);
    run(2);
    EXPECT_TRUE(t->done);
  };
  for (int i = 0; i < 3; ++i) scheduleAndRun();
  const uint64_t before = testsupport::allocations();
  for (int i = 0; i < 20; ++i) scheduleAndRun();
  EXPECT_EQ(testsupport::allocations() - before, 0u);
  EXPECT_EQ(fired, 23);
  EXPECT_TRUE(engine->tasks->empty());
}

class BoundTaskTest : public ActorBehaviorTest {
 protected:
  std::vector<int> steps;
  int stepNo = 0;
  void run(int n) {
    for (int i = 0; i < n; ++i) {
      ++stepNo;
      scene.step(1);
    }
  }
};

TEST_F(BoundTaskTest, ABoundTaskFollowsItsActor) {
  auto hero = actor(1);
  auto villain = actor(2);
  Script::runPeriodically(10, noting(steps, stepNo), hero.get());
  auto doomed = Script::runLater(30, noting(steps, stepNo), villain.get());
  Engine::paused = true;
  run(1);
  EXPECT_EQ(steps, (std::vector<int>{1})) << "the game's pause holds no bound task";
  hero->paused = true;
  run(1);
  hero->paused = false;
  EXPECT_EQ(steps, (std::vector<int>{1})) << "its actor's pause does";
  Engine::paused = false;
  villain->die();
  run(3);
  EXPECT_EQ(steps, (std::vector<int>{1, 3, 4, 5})) << "a dead actor's task never fires";
  EXPECT_TRUE(doomed->done);
  EXPECT_FALSE(engine.tasks->contains(Dynamic(doomed)));
}

TEST_F(BoundTaskTest, ARecycledActorsTasksAreGoneAndStayGoneWhenItIsReused) {
  // Recycled and at once reused, between steps or by a task of its own during
  // the walk; its tasks sit next to each other, between tasks of others.
  for (bool byItsOwnTask : {false, true}) {
    engine.tasks->clear();
    auto type = scene.type(byItsOwnTask ? 6 : 5, 3, scene.sprite(16, 16));
    Ref<Actor> pooled = scene.place(type, 0, 100), other = scene.place(type, 200, 100);
    std::vector<std::string> calls;
    auto note = [&calls](const char* what, std::function<void()> also = nullptr) {
      return core::Function::make([&calls, what, also](core::Args) {
        calls.push_back(what);
        if (also) also();
        return Dynamic();
      });
    };
    bool leftBehind = true;
    Actor* reused = nullptr;
    auto recycleAndReuse = [&] {
      engine.recycleActor(pooled.get());
      leftBehind = false;
      for (const Dynamic& t : engine.tasks->items()) leftBehind |= t.as<TimedTask>()->actor == pooled;
      reused = engine.getRecycledActorOfType(type.get(), 50, 100, Script::FRONT);
    };
    Script::runPeriodically(10, note("other's"), other.get());
    if (byItsOwnTask) Script::runLater(10, note("recycler", recycleAndReuse), pooled.get());
    Ref<TimedTask> later = Script::runLater(20, note("later"), pooled.get());
    Ref<TimedTask> often = Script::runPeriodically(10, note("often"), pooled.get());
    Script::runPeriodically(10, note("unbound"));
    if (!byItsOwnTask) recycleAndReuse();
    run(5);
    const char* how = byItsOwnTask ? "recycled by its own task" : "recycled between steps";
    EXPECT_FALSE(leftBehind) << how;
    // Back in play and alive, it must not take its old tasks with it.
    ASSERT_EQ(reused, pooled.get()) << how;
    EXPECT_TRUE(pooled->isAlive()) << how;
    std::vector<std::string> expected;
    for (int step = 1; step <= 5; ++step) {
      expected.push_back("other's");
      if (byItsOwnTask && step == 1) expected.push_back("recycler");
      expected.push_back("unbound");
    }
    EXPECT_EQ(calls, expected) << how;
    EXPECT_FALSE(engine.tasks->contains(Dynamic(later))) << how;
    EXPECT_FALSE(engine.tasks->contains(Dynamic(often))) << how;
  }
}

}  // namespace
}  // namespace behavior_test
