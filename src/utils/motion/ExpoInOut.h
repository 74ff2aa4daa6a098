#pragma once
// Easing curve "expoInOut": exponential in, then exponential out. Stateless and shared: the one instance
// lives in Easing::expoInOut. Arguments outside 0..1 are evaluated without clamping.

#include "utils/motion/EasingFunction.h"

namespace com::tessary::utils::motion {

class ExpoInOut : public EasingFunction {
  DD_OBJECT(ExpoInOut)
 public:
  double apply(double t) const override;
};

}  // namespace com::tessary::utils::motion
