/*
 * Runs one sine through both halves, under an envelope that grows up to the midpoint and decays
 * after it.
 */
#include "utils/motion/ElasticInOut.h"

#include <cmath>

#include "core/ClassBuilder.h"

namespace com::tessary::utils::motion {

DD_DEFINE_CLASS(ElasticInOut, "com.tessary.utils.motion.ElasticInOut")

void ElasticInOut::registerClass() {
  core::ClassBuilder<ElasticInOut>(staticClass()).parent<EasingFunction>().ctor<>();
}

double ElasticInOut::apply(double t) const {
  // Unpinned, the ends would miss by about 0.00024: below 0 here, above 1 at the finish.
  if (t == 0) return 0;
  if (t == 1) return 1;
  const double u = (t + t) - 1;
  const double a = (u * 0.001 - 7.5e-05) * 6.283185307179586 / 0.0003;
  // At u = 0 the sine is -1, so both branches meet at 0.5.
  if (t + t < 1) return std::sin(a) * std::exp(6.931471805599453 * u) * (-0.5);
  return std::sin(a) * std::exp(-6.931471805599453 * u) * 0.5 + 1;
}

}  // namespace com::tessary::utils::motion
