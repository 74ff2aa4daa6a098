#pragma once
// Easing curve "quartInOut": quartic in, then quartic out. Stateless and shared: the one instance lives
// in Easing::quartInOut. Arguments outside 0..1 are evaluated without clamping.

#include "utils/motion/EasingFunction.h"

namespace com::tessary::utils::motion {

class QuartInOut : public EasingFunction {
  DD_OBJECT(QuartInOut)
 public:
  double apply(double t) const override;
};

}  // namespace com::tessary::utils::motion
