/*
 * Joins two half-size circular arcs at 0.5: t = 0.3 gives 0.1 and t = 0.7 gives 0.9.
 */
#include "utils/motion/CircInOut.h"

#include <cmath>

#include "core/ClassBuilder.h"

namespace com::tessary::utils::motion {

DD_DEFINE_CLASS(CircInOut, "com.tessary.utils.motion.CircInOut")

void CircInOut::registerClass() {
  core::ClassBuilder<CircInOut>(staticClass()).parent<EasingFunction>().ctor<>();
}

double CircInOut::apply(double t) const {
  // 0.5 is also what the arcs reach at -0.5 and 1.5.
  if (t < -0.5 || t > 1.5) return 0.5;
  const double u = t + t;
  if (u < 1) return (std::sqrt(1 - u * u) - 1) * (-0.5);
  const double v = u - 2;
  return (std::sqrt(1 - v * v) + 1) * 0.5;
}

}  // namespace com::tessary::utils::motion
