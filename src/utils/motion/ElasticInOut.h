#pragma once
// Easing curve "elasticInOut": elastic in, then elastic out, with one period. Stateless and shared: the one
// instance lives in Easing::elasticInOut. Arguments outside 0..1 are evaluated without clamping.

#include "utils/motion/EasingFunction.h"

namespace com::tessary::utils::motion {

class ElasticInOut : public EasingFunction {
  DD_OBJECT(ElasticInOut)
 public:
  double apply(double t) const override;
};

}  // namespace com::tessary::utils::motion
