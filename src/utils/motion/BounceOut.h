#pragma once
// Easing curve "bounceOut": bounces that settle at the end. Stateless and shared: the one instance lives
// in Easing::bounceOut. Arguments outside 0..1 are evaluated without clamping.

#include "utils/motion/EasingFunction.h"

namespace com::tessary::utils::motion {

class BounceOut : public EasingFunction {
  DD_OBJECT(BounceOut)
 public:
  double apply(double t) const override;
  // The bounce core shared by the bounce family: four parabolic arcs.
  static double bounce(double x);
};

}  // namespace com::tessary::utils::motion
