#pragma once
// Easing curve "quadOutIn": quadratic out, then quadratic in. Stateless and shared: the one instance lives
// in Easing::quadOutIn. Arguments outside 0..1 are evaluated without clamping.

#include "utils/motion/EasingFunction.h"

namespace com::tessary::utils::motion {

class QuadOutIn : public EasingFunction {
  DD_OBJECT(QuadOutIn)
 public:
  double apply(double t) const override;
};

}  // namespace com::tessary::utils::motion
