#pragma once
// Easing curve "bounceOutIn": bounce out, then bounce in. Stateless and shared: the one instance lives
// in Easing::bounceOutIn. Arguments outside 0..1 are evaluated without clamping.

#include "utils/motion/EasingFunction.h"

namespace com::tessary::utils::motion {

class BounceOutIn : public EasingFunction {
  DD_OBJECT(BounceOutIn)
 public:
  double apply(double t) const override;
};

}  // namespace com::tessary::utils::motion
