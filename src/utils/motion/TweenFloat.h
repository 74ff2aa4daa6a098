#pragma once
// A tweened number: `value` moves from `startValue` to `endValue` along the
// curve. Owners read `value` in their update callback (or later) and apply it.

#include "utils/motion/TweenObject.h"

namespace com::tessary::utils::motion {

class TweenFloat : public TweenObject {
  DD_OBJECT(TweenFloat)
 public:
  double startValue = 0;
  double endValue = 0;
  double value = 0;

  // Sets the bounds, puts `value` at the start and (re)starts the run.
  core::Ref<TweenFloat> tween(double start, double end, core::Ref<EasingFunction> curve, int32_t ms);
  void updateValue() override;
};

}  // namespace com::tessary::utils::motion
