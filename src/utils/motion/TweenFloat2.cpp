/*
 * Interpolates two numbers over one shared run: tween stores both pairs of bounds and starts the
 * clock, then each unpaused update of the base class calls updateValue to blend them.
 */
#include "utils/motion/TweenFloat2.h"

#include "core/ClassBuilder.h"

namespace com::tessary::utils::motion {

DD_DEFINE_CLASS(TweenFloat2, "com.tessary.utils.motion.TweenFloat2")

void TweenFloat2::registerClass() {
  core::ClassBuilder<TweenFloat2>(staticClass())
      .parent<TweenObject>()
      .ctor<>()
      .field("startValue1", &TweenFloat2::startValue1)
      .field("endValue1", &TweenFloat2::endValue1)
      .field("value1", &TweenFloat2::value1)
      .field("startValue2", &TweenFloat2::startValue2)
      .field("endValue2", &TweenFloat2::endValue2)
      .field("value2", &TweenFloat2::value2)
      .method("tween", &TweenFloat2::tween);
}

core::Ref<TweenFloat2> TweenFloat2::tween(double start1, double end1, double start2, double end2,
                                          core::Ref<EasingFunction> curve, int32_t ms) {
  core::Ref<TweenFloat2> self(this);
  // Bounds and values must be in place before _tween: with a zero duration it calls updateValue
  // and the callbacks at once.
  startValue1 = start1;
  endValue1 = end1;
  value1 = start1;
  startValue2 = start2;
  endValue2 = end2;
  value2 = start2;
  _tween(std::move(curve), ms);
  return self;
}

void TweenFloat2::updateValue() {
  // Read once for both values. With e = 0.25, bounds 10 and 20 give 7.5 + 5 = 12.5.
  const double e = progress();
  value1 = (1 - e) * startValue1 + endValue1 * e;
  value2 = (1 - e) * startValue2 + endValue2 * e;
}

}  // namespace com::tessary::utils::motion
