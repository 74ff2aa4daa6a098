/*
 * Joins two half-height exponentials, the second mirroring the first about the midpoint.
 */
#include "utils/motion/ExpoInOut.h"

#include <cmath>

#include "core/ClassBuilder.h"

namespace com::tessary::utils::motion {

DD_DEFINE_CLASS(ExpoInOut, "com.tessary.utils.motion.ExpoInOut")

void ExpoInOut::registerClass() {
  core::ClassBuilder<ExpoInOut>(staticClass()).parent<EasingFunction>().ctor<>();
}

double ExpoInOut::apply(double t) const {
  // Both ends need pinning, as the formulas give about 0.0005 and 0.9995 there.
  if (t == 0) return 0;
  if (t == 1) return 1;
  const double u = t + t;
  if (u < 1) return std::exp((u - 1) * 6.931471805599453) * 0.5;
  // At u = 1 this gives (2 - 1) * 0.5 = 0.5, where the first half arrives.
  return (2 - std::exp((u - 1) * (-6.931471805599453))) * 0.5;
}

}  // namespace com::tessary::utils::motion
