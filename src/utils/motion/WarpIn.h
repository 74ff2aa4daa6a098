#pragma once
// Easing curve "warpIn": jumps to 1 at the end. Stateless and shared: the one instance lives
// in Easing::warpIn. Arguments outside 0..1 are evaluated without clamping.

#include "utils/motion/EasingFunction.h"

namespace com::tessary::utils::motion {

class WarpIn : public EasingFunction {
  DD_OBJECT(WarpIn)
 public:
  double apply(double t) const override;
};

}  // namespace com::tessary::utils::motion
