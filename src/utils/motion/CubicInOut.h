#pragma once
// Easing curve "cubicInOut": cubic in, then cubic out. Stateless and shared: the one instance lives
// in Easing::cubicInOut. Arguments outside 0..1 are evaluated without clamping.

#include "utils/motion/EasingFunction.h"

namespace com::tessary::utils::motion {

class CubicInOut : public EasingFunction {
  DD_OBJECT(CubicInOut)
 public:
  double apply(double t) const override;
};

}  // namespace com::tessary::utils::motion
