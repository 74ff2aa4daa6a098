#pragma once
// Easing curve "quartOut": mirrored t to the fourth. Stateless and shared: the one instance lives
// in Easing::quartOut. Arguments outside 0..1 are evaluated without clamping.

#include "utils/motion/EasingFunction.h"

namespace com::tessary::utils::motion {

class QuartOut : public EasingFunction {
  DD_OBJECT(QuartOut)
 public:
  double apply(double t) const override;
};

}  // namespace com::tessary::utils::motion
