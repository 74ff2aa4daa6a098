// Script's task calls: functions run later or periodically in logic time,
// bound to an actor or to none.
#include "behavior/Script.h"
#include "behavior/TimedTask.h"
#include "core/ClassBuilder.h"
#include "engine/Engine.h"
#include "models/Actor.h"

namespace com::tessary::behavior {

namespace {
// Both task calls end here and differ only in the repeat flag. The caller gets the same object
// that the engine holds, not a copy.
core::Ref<TimedTask> schedule(double ms, core::Ref<core::Function> toExecute, models::Actor* actor,
                              bool repeats) {
  // The time loses its fraction: 16.9 becomes 16, and anything below 1 becomes 0.
  auto task = core::make<TimedTask>(std::move(toExecute), core::truncToInt(ms), repeats,
                                    core::Ref<models::Actor>(actor));
  // Without an engine the task is still built and returned, but it is put in no queue.
  if (Script::engine) Script::engine->addTask(core::Dynamic(task));
  return task;
}
}  // namespace

core::Ref<TimedTask> Script::runLater(double delay, Ref<core::Function> toExecute, models::Actor* actor) {
  return schedule(delay, std::move(toExecute), actor, false);
}

core::Ref<TimedTask> Script::runPeriodically(double interval, Ref<core::Function> toExecute,
                                             models::Actor* actor) {
  return schedule(interval, std::move(toExecute), actor, true);
}

// A static of the engine class, so the answer does not depend on an engine being there.
int32_t Script::getStepSize() {
  return Engine::STEP_SIZE;
}

void script::registerTasks(core::ClassBuilder<Script>& b) {
  using S = Script;
  b.staticMethod("runLater", &S::runLater, {core::Dynamic()})
      .staticMethod("runPeriodically", &S::runPeriodically, {core::Dynamic()})
      .staticMethod("getStepSize", &S::getStepSize);
}

}  // namespace com::tessary::behavior
