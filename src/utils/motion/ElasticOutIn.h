#pragma once
// Easing curve "elasticOutIn": elastic out, then elastic in. Stateless and shared: the one instance lives
// in Easing::elasticOutIn. Arguments outside 0..1 are evaluated without clamping.

#include "utils/motion/EasingFunction.h"

namespace com::tessary::utils::motion {

class ElasticOutIn : public EasingFunction {
  DD_OBJECT(ElasticOutIn)
 public:
  double apply(double t) const override;
};

}  // namespace com::tessary::utils::motion
