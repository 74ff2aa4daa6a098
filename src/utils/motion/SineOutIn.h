#pragma once
// Easing curve "sineOutIn": sine out over the first half, sine in over the second. Stateless and shared: the
// one instance lives in Easing::sineOutIn. Arguments outside 0..1 are evaluated without clamping.

#include "utils/motion/EasingFunction.h"

namespace com::tessary::utils::motion {

class SineOutIn : public EasingFunction {
  DD_OBJECT(SineOutIn)
 public:
  double apply(double t) const override;
};

}  // namespace com::tessary::utils::motion
