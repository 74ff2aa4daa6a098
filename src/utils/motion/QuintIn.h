#pragma once
// Easing curve "quintIn": t to the fifth. Stateless and shared: the one instance lives
// in Easing::quintIn. Arguments outside 0..1 are evaluated without clamping.

#include "utils/motion/EasingFunction.h"

namespace com::tessary::utils::motion {

class QuintIn : public EasingFunction {
  DD_OBJECT(QuintIn)
 public:
  double apply(double t) const override;
};

}  // namespace com::tessary::utils::motion
