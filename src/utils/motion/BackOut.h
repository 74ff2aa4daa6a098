#pragma once
// Easing curve "backOut": overshoots 1 before settling. Stateless and shared: the one instance lives
// in Easing::backOut. Arguments outside 0..1 are evaluated without clamping.

#include "utils/motion/EasingFunction.h"

namespace com::tessary::utils::motion {

class BackOut : public EasingFunction {
  DD_OBJECT(BackOut)
 public:
  double apply(double t) const override;
};

}  // namespace com::tessary::utils::motion
