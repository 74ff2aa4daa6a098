#pragma once
// Easing curve "sineOut": quarter sine wave, slow end. Stateless and shared: the one instance lives
// in Easing::sineOut. Arguments outside 0..1 are evaluated without clamping.

#include "utils/motion/EasingFunction.h"

namespace com::tessary::utils::motion {

class SineOut : public EasingFunction {
  DD_OBJECT(SineOut)
 public:
  double apply(double t) const override;
};

}  // namespace com::tessary::utils::motion
