#pragma once
// Easing curve "quadOut": mirrored t squared. Stateless and shared: the one instance lives
// in Easing::quadOut. Arguments outside 0..1 are evaluated without clamping.

#include "utils/motion/EasingFunction.h"

namespace com::tessary::utils::motion {

class QuadOut : public EasingFunction {
  DD_OBJECT(QuadOut)
 public:
  double apply(double t) const override;
};

}  // namespace com::tessary::utils::motion
