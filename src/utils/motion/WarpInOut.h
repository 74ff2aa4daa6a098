#pragma once
// Easing curve "warpInOut": jumps to 1 at the middle. Stateless and shared: the one instance lives
// in Easing::warpInOut. Arguments outside 0..1 are evaluated without clamping.

#include "utils/motion/EasingFunction.h"

namespace com::tessary::utils::motion {

class WarpInOut : public EasingFunction {
  DD_OBJECT(WarpInOut)
 public:
  double apply(double t) const override;
};

}  // namespace com::tessary::utils::motion
