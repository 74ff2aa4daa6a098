#pragma once
// Base of the tweens: carries a run of `duration` whole milliseconds of logic
// time along an easing curve, with update and completion callbacks. Owners
// hold their tween by core::Ref and restart it for every new animation; while
// it runs, TweenManager's list refers to it as well. The curve is shared (see
// Easing); the callbacks are owned by the tween.
//
//   auto fade = core::make<TweenFloat>();
//   fade->tween(1, 0, Easing::linear, 500)->doOnUpdate(core::Function::make(apply));
//
// Tweens are always made with core::make: `tween` and the chaining calls hand
// out references to the tween itself. A C++ owner whose callback holds a plain
// pointer back to it must cancel its tweens before it goes away.

#include <algorithm>
#include <cstdint>

#include "core/Function.h"
#include "utils/motion/EasingFunction.h"

namespace com::tessary::utils::motion {

class TweenManager;

class TweenObject : public core::Object {
  DD_OBJECT(TweenObject)
 public:
  core::Ref<EasingFunction> easing;
  int32_t time = 0;
  int32_t duration = 0;
  bool active = false;
  bool paused = false;
  bool updated = false;
  bool finished = false;
  core::Ref<core::Function> onUpdate;
  core::Ref<core::Function> onComplete;

  // Starts or restarts the run; a null curve runs as Easing::linear and a
  // duration of 0 becomes 1 and completes before this returns.
  void _tween(core::Ref<EasingFunction> curve, int32_t ms);
  // Advances the run by elapsed milliseconds; the manager's step calls it,
  // for every running tween of every step: in line.
  void update(int32_t elapsed) {
    if (paused) return;
    // Summed in 64 bits so that no elapsed time can overflow the clock.
    time = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(time) + elapsed, duration));
    updateValue();
    updated = true;
    if (time == duration) {
      active = false;
      finished = true;
      if (onUpdate) (*onUpdate)();
      if (onComplete) (*onComplete)();
    } else if (onUpdate) {
      (*onUpdate)();
    }
  }
  // Recomputes the value(s) from time, duration and easing.
  virtual void updateValue();

  core::Ref<TweenObject> doOnUpdate(core::Ref<core::Function> callback);
  core::Ref<TweenObject> doOnComplete(core::Ref<core::Function> callback);

  // The curve at the current time: easing(time / duration).
  double progress() const { return easing->apply(static_cast<double>(time) / static_cast<double>(duration)); }

 private:
  friend class TweenManager;
  // Bookkeeping of TweenManager: where it last put the tween in its active
  // list (a hint only: the list is the scripts' too) and the last step that
  // advanced it.
  int32_t listIndex_ = -1;
  uint32_t lastStep_ = 0;
};

}  // namespace com::tessary::utils::motion
