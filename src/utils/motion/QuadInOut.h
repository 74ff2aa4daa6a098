#pragma once
// Easing curve "quadInOut": quadratic in, then quadratic out. Stateless and shared: the one instance lives
// in Easing::quadInOut. Arguments outside 0..1 are evaluated without clamping.

#include "utils/motion/EasingFunction.h"

namespace com::tessary::utils::motion {

class QuadInOut : public EasingFunction {
  DD_OBJECT(QuadInOut)
 public:
  double apply(double t) const override;
};

}  // namespace com::tessary::utils::motion
