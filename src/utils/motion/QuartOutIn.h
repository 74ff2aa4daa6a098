#pragma once
// Easing curve "quartOutIn": quartic out, then quartic in. Stateless and shared: the one instance lives
// in Easing::quartOutIn. Arguments outside 0..1 are evaluated without clamping.

#include "utils/motion/EasingFunction.h"

namespace com::tessary::utils::motion {

class QuartOutIn : public EasingFunction {
  DD_OBJECT(QuartOutIn)
 public:
  double apply(double t) const override;
};

}  // namespace com::tessary::utils::motion
