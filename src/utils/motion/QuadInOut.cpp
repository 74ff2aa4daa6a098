/*
 * Joins two parabolas at the midpoint, where both give 0.5 and speed peaks.
 */
#include "utils/motion/QuadInOut.h"

#include "core/ClassBuilder.h"

namespace com::tessary::utils::motion {

DD_DEFINE_CLASS(QuadInOut, "com.tessary.utils.motion.QuadInOut")

void QuadInOut::registerClass() {
  core::ClassBuilder<QuadInOut>(staticClass()).parent<EasingFunction>().ctor<>();
}

double QuadInOut::apply(double t) const {
  if (t < 0.5) return (t + t) * t;
  const double u = t - 1;
  // For t = 0.75, u is -0.25 and the result 1 - 0.125 = 0.875.
  return 1 - (u * u + u * u);
}

}  // namespace com::tessary::utils::motion
