/*
 * Evaluates a sine under an exponential envelope that doubles with each tenth of t.
 */
#include "utils/motion/ElasticIn.h"

#include <cmath>

#include "core/ClassBuilder.h"

namespace com::tessary::utils::motion {

DD_DEFINE_CLASS(ElasticIn, "com.tessary.utils.motion.ElasticIn")

void ElasticIn::registerClass() {
  core::ClassBuilder<ElasticIn>(staticClass()).parent<EasingFunction>().ctor<>();
}

double ElasticIn::apply(double t) const {
  // The formula gives about -0.0005 at 0, so the start is pinned.
  if (t == 0) return 0;
  if (t == 1) return 1;
  const double u = t - 1;
  // The period is 0.3 of t; the 0.075 shift, a quarter period, puts a peak of 1 at t = 1.
  return std::sin((u * 0.001 - 7.5e-05) * (-6.283185307179586) / 0.0003) * std::exp(6.931471805599453 * u);
}

}  // namespace com::tessary::utils::motion
