#pragma once
// Easing curve "linear": progress equals the elapsed fraction. Stateless and shared: the one instance lives
// in Easing::linear. Arguments outside 0..1 are evaluated without clamping.

#include "utils/motion/EasingFunction.h"

namespace com::tessary::utils::motion {

class Linear : public EasingFunction {
  DD_OBJECT(Linear)
 public:
  double apply(double t) const override;
};

}  // namespace com::tessary::utils::motion
