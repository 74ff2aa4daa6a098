#pragma once
// Easing curve "backInOut": back in, then back out. Stateless and shared: the one instance lives
// in Easing::backInOut. Arguments outside 0..1 are evaluated without clamping.

#include "utils/motion/EasingFunction.h"

namespace com::tessary::utils::motion {

class BackInOut : public EasingFunction {
  DD_OBJECT(BackInOut)
 public:
  double apply(double t) const override;
};

}  // namespace com::tessary::utils::motion
