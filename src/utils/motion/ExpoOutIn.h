#pragma once
// Easing curve "expoOutIn": exponential out, then exponential in. Stateless and shared: the one instance
// lives in Easing::expoOutIn. Arguments outside 0..1 are evaluated without clamping.

#include "utils/motion/EasingFunction.h"

namespace com::tessary::utils::motion {

class ExpoOutIn : public EasingFunction {
  DD_OBJECT(ExpoOutIn)
 public:
  double apply(double t) const override;
};

}  // namespace com::tessary::utils::motion
