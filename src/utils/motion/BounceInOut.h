#pragma once
// Easing curve "bounceInOut": bounce in, then bounce out. Stateless and shared: the one instance lives
// in Easing::bounceInOut. Arguments outside 0..1 are evaluated without clamping.

#include "utils/motion/EasingFunction.h"

namespace com::tessary::utils::motion {

class BounceInOut : public EasingFunction {
  DD_OBJECT(BounceInOut)
 public:
  double apply(double t) const override;
};

}  // namespace com::tessary::utils::motion
