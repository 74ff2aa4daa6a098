#pragma once
// Easing curve "warpOutIn": jumps to one half at the start and to 1 at the end. Stateless and shared: the one
// instance lives in Easing::warpOutIn. Arguments outside 0..1 are evaluated without clamping.

#include "utils/motion/EasingFunction.h"

namespace com::tessary::utils::motion {

class WarpOutIn : public EasingFunction {
  DD_OBJECT(WarpOutIn)
 public:
  double apply(double t) const override;
};

}  // namespace com::tessary::utils::motion
