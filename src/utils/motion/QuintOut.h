#pragma once
// Easing curve "quintOut": mirrored t to the fifth. Stateless and shared: the one instance lives
// in Easing::quintOut. Arguments outside 0..1 are evaluated without clamping.

#include "utils/motion/EasingFunction.h"

namespace com::tessary::utils::motion {

class QuintOut : public EasingFunction {
  DD_OBJECT(QuintOut)
 public:
  double apply(double t) const override;
};

}  // namespace com::tessary::utils::motion
