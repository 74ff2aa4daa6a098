/*
 * Follows a circular arc that ends flat: t = 0.4 gives the root of 0.64, or 0.8.
 */
#include "utils/motion/CircOut.h"

#include <cmath>

#include "core/ClassBuilder.h"

namespace com::tessary::utils::motion {

DD_DEFINE_CLASS(CircOut, "com.tessary.utils.motion.CircOut")

void CircOut::registerClass() {
  core::ClassBuilder<CircOut>(staticClass()).parent<EasingFunction>().ctor<>();
}

double CircOut::apply(double t) const {
  if (t < 0 || t > 2) return 0;
  // The product equals 1 - (t - 1) squared.
  return std::sqrt((2 - t) * t);
}

}  // namespace com::tessary::utils::motion
