#pragma once
// Easing curve "sineInOut": half cosine wave, slow at both ends. Stateless and shared: the one instance lives
// in Easing::sineInOut. Arguments outside 0..1 are evaluated without clamping.

#include "utils/motion/EasingFunction.h"

namespace com::tessary::utils::motion {

class SineInOut : public EasingFunction {
  DD_OBJECT(SineInOut)
 public:
  double apply(double t) const override;
};

}  // namespace com::tessary::utils::motion
