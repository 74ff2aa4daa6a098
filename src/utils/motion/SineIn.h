#pragma once
// Easing curve "sineIn": quarter sine wave, slow start. Stateless and shared: the one instance lives
// in Easing::sineIn. Arguments outside 0..1 are evaluated without clamping.

#include "utils/motion/EasingFunction.h"

namespace com::tessary::utils::motion {

class SineIn : public EasingFunction {
  DD_OBJECT(SineIn)
 public:
  double apply(double t) const override;
};

}  // namespace com::tessary::utils::motion
