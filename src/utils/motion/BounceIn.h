#pragma once
// Easing curve "bounceIn": bounces that grow towards the end. Stateless and shared: the one instance lives
// in Easing::bounceIn. Arguments outside 0..1 are evaluated without clamping.

#include "utils/motion/EasingFunction.h"

namespace com::tessary::utils::motion {

class BounceIn : public EasingFunction {
  DD_OBJECT(BounceIn)
 public:
  double apply(double t) const override;
};

}  // namespace com::tessary::utils::motion
