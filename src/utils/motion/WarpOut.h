#pragma once
// Easing curve "warpOut": jumps to 1 at the start. Stateless and shared: the one instance lives
// in Easing::warpOut. Arguments outside 0..1 are evaluated without clamping.

#include "utils/motion/EasingFunction.h"

namespace com::tessary::utils::motion {

class WarpOut : public EasingFunction {
  DD_OBJECT(WarpOut)
 public:
  double apply(double t) const override;
};

}  // namespace com::tessary::utils::motion
