/*
 * Runs a tween that computes no value, so only its clock and callbacks have an effect.
 */
#include "utils/motion/TweenTimer.h"

#include "core/ClassBuilder.h"
#include "utils/motion/Easing.h"

namespace com::tessary::utils::motion {

DD_DEFINE_CLASS(TweenTimer, "com.tessary.utils.motion.TweenTimer")

void TweenTimer::registerClass() {
  core::ClassBuilder<TweenTimer>(staticClass())
      .parent<TweenObject>()
      .ctor<>()
      .method("tween", &TweenTimer::tween);
}

core::Ref<TweenTimer> TweenTimer::tween(int32_t ms) {
  // Keeps the timer alive through _tween, which completes a zero-length run before returning.
  core::Ref<TweenTimer> self(this);
  _tween(Easing::linear, ms);
  return self;
}

}  // namespace com::tessary::utils::motion
