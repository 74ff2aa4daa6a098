#pragma once
// Easing curve "circOut": quarter circle, slow end. Stateless and shared: the one instance lives
// in Easing::circOut. Arguments outside 0..1 are evaluated without clamping.

#include "utils/motion/EasingFunction.h"

namespace com::tessary::utils::motion {

class CircOut : public EasingFunction {
  DD_OBJECT(CircOut)
 public:
  double apply(double t) const override;
};

}  // namespace com::tessary::utils::motion
