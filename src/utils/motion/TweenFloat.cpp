/*
 * Interpolates one number over a run: tween stores the bounds and starts the clock, then each
 * unpaused update of the base class calls updateValue, which blends the bounds by the eased
 * progress.
 */
#include "utils/motion/TweenFloat.h"

#include "core/ClassBuilder.h"

namespace com::tessary::utils::motion {

DD_DEFINE_CLASS(TweenFloat, "com.tessary.utils.motion.TweenFloat")

void TweenFloat::registerClass() {
  core::ClassBuilder<TweenFloat>(staticClass())
      .parent<TweenObject>()
      .ctor<>()
      .field("startValue", &TweenFloat::startValue)
      .field("endValue", &TweenFloat::endValue)
      .field("value", &TweenFloat::value)
      .method("tween", &TweenFloat::tween);
}

core::Ref<TweenFloat> TweenFloat::tween(double start, double end, core::Ref<EasingFunction> curve,
                                        int32_t ms) {
  // Held across _tween, because a zero duration runs the callbacks before it returns, and they may
  // drop the owner's reference.
  core::Ref<TweenFloat> self(this);
  startValue = start;
  endValue = end;
  value = start;
  _tween(std::move(curve), ms);
  return self;
}

void TweenFloat::updateValue() {
  const double e = progress();
  // This form gives the bounds bit for bit at e = 0 and e = 1.
  value = (1 - e) * startValue + endValue * e;
}

}  // namespace com::tessary::utils::motion
