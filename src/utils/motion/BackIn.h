#pragma once
// Easing curve "backIn": pulls back below 0 before moving. Stateless and shared: the one instance lives
// in Easing::backIn. Arguments outside 0..1 are evaluated without clamping.

#include "utils/motion/EasingFunction.h"

namespace com::tessary::utils::motion {

class BackIn : public EasingFunction {
  DD_OBJECT(BackIn)
 public:
  double apply(double t) const override;
};

}  // namespace com::tessary::utils::motion
