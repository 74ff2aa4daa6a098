#pragma once
// Easing curve "expoIn": two to the power 10 (t - 1). Stateless and shared: the one instance lives
// in Easing::expoIn. Arguments outside 0..1 are evaluated without clamping.

#include "utils/motion/EasingFunction.h"

namespace com::tessary::utils::motion {

class ExpoIn : public EasingFunction {
  DD_OBJECT(ExpoIn)
 public:
  double apply(double t) const override;
};

}  // namespace com::tessary::utils::motion
