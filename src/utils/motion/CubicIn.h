#pragma once
// Easing curve "cubicIn": t cubed. Stateless and shared: the one instance lives
// in Easing::cubicIn. Arguments outside 0..1 are evaluated without clamping.

#include "utils/motion/EasingFunction.h"

namespace com::tessary::utils::motion {

class CubicIn : public EasingFunction {
  DD_OBJECT(CubicIn)
 public:
  double apply(double t) const override;
};

}  // namespace com::tessary::utils::motion
