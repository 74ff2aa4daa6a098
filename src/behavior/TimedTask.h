#pragma once
// A function called once after a delay, or again and again at an interval,
// counted in logic time; the engine advances every task of the scene by one
// step in each logic step. A task bound to an actor waits while that actor is
// paused and ends, without a call, once the actor is no longer alive. Owns
// its function and holds its actor. A task let go of leaves its memory to the
// next one made.

#include <cstdint>

#include "core/Function.h"
#include "core/Recycled.h"

namespace com::tessary::models {
class Actor;
}

namespace com::tessary::behavior {

class TimedTask : public core::Object, public core::Recycled<TimedTask> {
  DD_OBJECT(TimedTask)

 public:
  TimedTask(core::Ref<core::Function> toExecute, int32_t interval, bool repeats,
            core::Ref<models::Actor> actor);
  ~TimedTask() override;

  // Called with the task itself.
  core::Ref<core::Function> toExecute;
  // Milliseconds to the first call and between calls.
  int32_t interval;
  bool repeats;
  // The actor the task is bound to, or null.
  core::Ref<models::Actor> actor;
  // Milliseconds left to the next call; may go below 0.
  int32_t timer;
  // Set once the task is finished; the engine then drops it. A function that
  // sets it on a repeating task has no lasting effect: clear repeats instead.
  bool done = false;

  // The engine's marks for its walk over the tasks in one step: the walk that
  // last saw the task and the one that last ran it, and how many tasks added
  // in that walk lie between it and the tasks the walk began with.
  uint32_t walkSeen = 0;
  uint32_t walkRan = 0;
  uint8_t walkDepth = 0;

  // One logic step of elapsed milliseconds. A text thrown by the function is
  // traced and the step ends as after a return; a fatal one
  // (core::FatalThrownString) and other exceptions pass.
  void update(int32_t elapsed);
};

}  // namespace com::tessary::behavior
