#pragma once
// Easing curve "elasticOut": a decaying spring oscillation. Stateless and shared: the one instance lives
// in Easing::elasticOut. Arguments outside 0..1 are evaluated without clamping.

#include "utils/motion/EasingFunction.h"

namespace com::tessary::utils::motion {

class ElasticOut : public EasingFunction {
  DD_OBJECT(ElasticOut)
 public:
  double apply(double t) const override;
};

}  // namespace com::tessary::utils::motion
