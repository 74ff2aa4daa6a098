#pragma once
// Easing curve "cubicOutIn": cubic out, then cubic in. Stateless and shared: the one instance lives
// in Easing::cubicOutIn. Arguments outside 0..1 are evaluated without clamping.

#include "utils/motion/EasingFunction.h"

namespace com::tessary::utils::motion {

class CubicOutIn : public EasingFunction {
  DD_OBJECT(CubicOutIn)
 public:
  double apply(double t) const override;
};

}  // namespace com::tessary::utils::motion
