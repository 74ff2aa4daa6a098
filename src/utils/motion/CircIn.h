#pragma once
// Easing curve "circIn": quarter circle, slow start. Stateless and shared: the one instance lives
// in Easing::circIn. Arguments outside 0..1 are evaluated without clamping.

#include "utils/motion/EasingFunction.h"

namespace com::tessary::utils::motion {

class CircIn : public EasingFunction {
  DD_OBJECT(CircIn)
 public:
  double apply(double t) const override;
};

}  // namespace com::tessary::utils::motion
