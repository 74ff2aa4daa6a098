/*
 * Joins two half-size circular arcs that flatten at the midpoint: t = 0.2 gives 0.4 and t = 0.8
 * gives 0.6.
 */
#include "utils/motion/CircOutIn.h"

#include <cmath>

#include "core/ClassBuilder.h"

namespace com::tessary::utils::motion {

DD_DEFINE_CLASS(CircOutIn, "com.tessary.utils.motion.CircOutIn")

void CircOutIn::registerClass() {
  core::ClassBuilder<CircOutIn>(staticClass()).parent<EasingFunction>().ctor<>();
}

double CircOutIn::apply(double t) const {
  // Below 0, d passes -1 and the root would be NaN.
  if (t < 0) return 0;
  if (t > 1) return 1;
  const double d = (t + t) - 1;
  const double r = std::sqrt(1 - d * d);
  if (t < 0.5) return r * 0.5;
  return ((r - 1) - 1) * (-0.5);
}

}  // namespace com::tessary::utils::motion
