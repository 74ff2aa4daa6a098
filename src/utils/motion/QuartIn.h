#pragma once
// Easing curve "quartIn": t to the fourth. Stateless and shared: the one instance lives
// in Easing::quartIn. Arguments outside 0..1 are evaluated without clamping.

#include "utils/motion/EasingFunction.h"

namespace com::tessary::utils::motion {

class QuartIn : public EasingFunction {
  DD_OBJECT(QuartIn)
 public:
  double apply(double t) const override;
};

}  // namespace com::tessary::utils::motion
