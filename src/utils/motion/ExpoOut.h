#pragma once
// Easing curve "expoOut": mirrored exponential. Stateless and shared: the one instance lives
// in Easing::expoOut. Arguments outside 0..1 are evaluated without clamping.

#include "utils/motion/EasingFunction.h"

namespace com::tessary::utils::motion {

class ExpoOut : public EasingFunction {
  DD_OBJECT(ExpoOut)
 public:
  double apply(double t) const override;
};

}  // namespace com::tessary::utils::motion
