#pragma once
// Easing curve "quadIn": t squared. Stateless and shared: the one instance lives
// in Easing::quadIn. Arguments outside 0..1 are evaluated without clamping.

#include "utils/motion/EasingFunction.h"

namespace com::tessary::utils::motion {

class QuadIn : public EasingFunction {
  DD_OBJECT(QuadIn)
 public:
  double apply(double t) const override;
};

}  // namespace com::tessary::utils::motion
