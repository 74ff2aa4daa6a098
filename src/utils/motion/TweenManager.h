#pragma once
// The list of running tweens, advanced once per logic step by the engine with
// the step length. Static members only. The lists refer to the tweens their
// owners hold; a step allocates nothing once the lists have grown.
//
// Each tween listed when a step starts is advanced at most once in that step,
// whatever its callbacks start, cancel or finish meanwhile; a tween started
// during the step is first advanced in the next one.

#include <cstddef>
#include <cstdint>

#include "core/Array.h"
#include "utils/motion/TweenObject.h"

namespace com::tessary::utils::motion {

class TweenTimer;

class TweenManager : public core::Object {
  DD_OBJECT(TweenManager)
 public:
  // Running and paused tweens, unordered: a removal moves the last entry into
  // the gap. Scripts reach both lists themselves by name; an entry that is no
  // tween is passed over. Both holders live to the end of the process, so a
  // tween let go of by another static's destructor at exit still finds them.
  static core::Ref<core::Array>& activeObjects;
  // Tweens that finished since the current step began; emptied by the next.
  static core::Ref<core::Array>& finishedObjects;

  static void update(int32_t elapsed);
  // Lists the tween as running; a tween listed already keeps its one entry.
  static void markActive(core::Ref<TweenObject> tween);
  // Stops a listed tween without completing it: no callback, flags cleared.
  static void cancel(core::Ref<TweenObject> tween);
  // Completes a listed tween at once, paused or not: end value, onUpdate then
  // onComplete, and it moves to finishedObjects.
  static void finish(core::Ref<TweenObject> tween);
  // A new timer tween, already running for ms milliseconds.
  static core::Ref<TweenTimer> timer(int32_t ms);
  // New empty lists; the tweens that were listed are left as they are.
  static void resetStatics();

  static bool isListed(const TweenObject& tween) noexcept { return indexOf(tween) >= 0; }

 private:
  // Where the tween is in activeObjects, found by identity, or -1. Scripts
  // may remove and insert entries of the list by name, which moves the tweens
  // after them: the index the manager last gave the tween is tried first,
  // then hint, then the whole list.
  static ptrdiff_t indexOf(const TweenObject& tween, size_t hint = SIZE_MAX) noexcept;
  static void removeAt(size_t index);
  // Moves a tween whose run has ended from the active list to the finished
  // one; hint as for indexOf.
  static void settle(const core::Ref<TweenObject>& tween, size_t hint = SIZE_MAX);

  static uint32_t step_;
};

}  // namespace com::tessary::utils::motion
