#include "behavior/TimedTask.h"

#include <algorithm>
#include <cstdint>

#include "core/ClassBuilder.h"
#include "core/ThrownString.h"
#include "core/Trace.h"
#include "engine/Engine.h"
#include "models/Actor.h"

namespace com::tessary::behavior {

namespace {
// A timer written by name may lie anywhere in its range: it saturates rather
// than wrapping round, which would put an overdue task weeks away.
int32_t saturatedTaskTimer(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}
}  // namespace

DD_DEFINE_CLASS(TimedTask, "com.tessary.behavior.TimedTask")

void TimedTask::registerClass() {
  using T = TimedTask;
  core::ClassBuilder<T>(staticClass())
      .ctor<core::Ref<core::Function>, int32_t, bool, core::Ref<models::Actor>>()
      .field("toExecute", &T::toExecute)
      .field("interval", &T::interval)
      .field("repeats", &T::repeats)
      .field("actor", &T::actor)
      .field("timer", &T::timer)
      .field("done", &T::done)
      .method("update", &T::update);
}

TimedTask::TimedTask(core::Ref<core::Function> toExecute, int32_t interval, bool repeats,
                     core::Ref<models::Actor> actor)
    : toExecute(std::move(toExecute)),
      interval(interval),
      repeats(repeats),
      actor(std::move(actor)),
      timer(interval) {}

TimedTask::~TimedTask() = default;

void TimedTask::update(int32_t elapsed) {
  if (actor && !actor->isAlive()) {
    done = true;
    return;
  }
  // A bound task follows its actor's pause, an unbound one the game's.
  if (actor ? actor->isPaused() : Engine::paused) return;
  timer = saturatedTaskTimer(int64_t{timer} - elapsed);
  if (timer > 0) return;
  // A task's failure is traced and the step goes on, as a failing listener's
  // is: left to propagate, one thrown text from a game script (or a task made
  // without a function) would end the frame, and the game, with it. The task
  // then finishes or repeats as if its call had returned. A fatal one (a data
  // file refused) passes: the game cannot go on after it.
  try {
    if (!toExecute) throw core::ThrownString("Null Function Pointer");
    const core::Dynamic self(this);
    toExecute->call(core::Args(&self, 1));
  } catch (const core::FatalThrownString&) {
    throw;
  } catch (const core::ThrownString& e) {
    DD_TRACE(e.text());
  }
  // The function may have changed repeats; done follows it.
  done = !repeats;
  if (repeats) timer = saturatedTaskTimer(int64_t{timer} + interval);
}

}  // namespace com::tessary::behavior
