#pragma once
// Easing curve "circInOut": circular in, then circular out. Stateless and shared: the one instance lives
// in Easing::circInOut. Arguments outside 0..1 are evaluated without clamping.

#include "utils/motion/EasingFunction.h"

namespace com::tessary::utils::motion {

class CircInOut : public EasingFunction {
  DD_OBJECT(CircInOut)
 public:
  double apply(double t) const override;
};

}  // namespace com::tessary::utils::motion
