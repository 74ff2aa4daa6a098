#pragma once
// Easing curve "circOutIn": circular out, then circular in. Stateless and shared: the one instance lives
// in Easing::circOutIn. Arguments outside 0..1 are evaluated without clamping.

#include "utils/motion/EasingFunction.h"

namespace com::tessary::utils::motion {

class CircOutIn : public EasingFunction {
  DD_OBJECT(CircOutIn)
 public:
  double apply(double t) const override;
};

}  // namespace com::tessary::utils::motion
