#pragma once
// Easing curve "elasticIn": a growing spring oscillation. Stateless and shared: the one instance lives
// in Easing::elasticIn. Arguments outside 0..1 are evaluated without clamping.

#include "utils/motion/EasingFunction.h"

namespace com::tessary::utils::motion {

class ElasticIn : public EasingFunction {
  DD_OBJECT(ElasticIn)
 public:
  double apply(double t) const override;
};

}  // namespace com::tessary::utils::motion
