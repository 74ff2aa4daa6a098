#pragma once
// A tweened pair of numbers (an x/y position or scale) driven by one curve
// evaluation per advance: `value1` and `value2` move from their start to their
// end values together.

#include "utils/motion/TweenObject.h"

namespace com::tessary::utils::motion {

class TweenFloat2 : public TweenObject {
  DD_OBJECT(TweenFloat2)
 public:
  double startValue1 = 0;
  double endValue1 = 0;
  double value1 = 0;
  double startValue2 = 0;
  double endValue2 = 0;
  double value2 = 0;

  // Sets the four bounds, puts both values at their starts and (re)starts.
  core::Ref<TweenFloat2> tween(double start1, double end1, double start2, double end2,
                               core::Ref<EasingFunction> curve, int32_t ms);
  void updateValue() override;
};

}  // namespace com::tessary::utils::motion
