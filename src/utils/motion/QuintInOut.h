#pragma once
// Easing curve "quintInOut": quintic in, then quintic out. Stateless and shared: the one instance lives
// in Easing::quintInOut. Arguments outside 0..1 are evaluated without clamping.

#include "utils/motion/EasingFunction.h"

namespace com::tessary::utils::motion {

class QuintInOut : public EasingFunction {
  DD_OBJECT(QuintInOut)
 public:
  double apply(double t) const override;
};

}  // namespace com::tessary::utils::motion
