#pragma once
// Easing curve "backOutIn": back out, then back in. Stateless and shared: the one instance lives
// in Easing::backOutIn. Arguments outside 0..1 are evaluated without clamping.

#include "utils/motion/EasingFunction.h"

namespace com::tessary::utils::motion {

class BackOutIn : public EasingFunction {
  DD_OBJECT(BackOutIn)
 public:
  double apply(double t) const override;
};

}  // namespace com::tessary::utils::motion
