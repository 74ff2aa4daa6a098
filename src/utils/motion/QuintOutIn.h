#pragma once
// Easing curve "quintOutIn": quintic out, then quintic in. Stateless and shared: the one instance lives
// in Easing::quintOutIn. Arguments outside 0..1 are evaluated without clamping.

#include "utils/motion/EasingFunction.h"

namespace com::tessary::utils::motion {

class QuintOutIn : public EasingFunction {
  DD_OBJECT(QuintOutIn)
 public:
  double apply(double t) const override;
};

}  // namespace com::tessary::utils::motion
