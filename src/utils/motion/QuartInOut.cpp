/*
 * Joins two quartic arcs at 0.5, the second mirroring the first about the midpoint.
 */
#include "utils/motion/QuartInOut.h"

#include "core/ClassBuilder.h"

namespace com::tessary::utils::motion {

DD_DEFINE_CLASS(QuartInOut, "com.tessary.utils.motion.QuartInOut")

void QuartInOut::registerClass() {
  core::ClassBuilder<QuartInOut>(staticClass()).parent<EasingFunction>().ctor<>();
}

double QuartInOut::apply(double t) const {
  const double u = t + t;
  if (u < 1) return 0.5 * (u * u) * (u * u);
  const double v = u - 2;
  // For t = 0.75, v is -0.5 and the result (0.0625 - 2) * -0.5 = 0.96875.
  return ((v * v) * (v * v) - 2) * (-0.5);
}

}  // namespace com::tessary::utils::motion
