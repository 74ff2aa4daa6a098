#pragma once
// Easing curve "cubicOut": mirrored t cubed. Stateless and shared: the one instance lives
// in Easing::cubicOut. Arguments outside 0..1 are evaluated without clamping.

#include "utils/motion/EasingFunction.h"

namespace com::tessary::utils::motion {

class CubicOut : public EasingFunction {
  DD_OBJECT(CubicOut)
 public:
  double apply(double t) const override;
};

}  // namespace com::tessary::utils::motion
