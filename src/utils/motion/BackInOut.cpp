/*
 * Joins two half-size cubics at t = 0.5, the first dipping below 0 and the second overshooting 1.
 */
#include "utils/motion/BackInOut.h"

#include "core/ClassBuilder.h"

namespace com::tessary::utils::motion {

DD_DEFINE_CLASS(BackInOut, "com.tessary.utils.motion.BackInOut")

void BackInOut::registerClass() {
  core::ClassBuilder<BackInOut>(staticClass()).parent<EasingFunction>().ctor<>();
}

double BackInOut::apply(double t) const {
  if (t == 0) return 0;
  if (t == 1) return 1;
  const double u = t + t;
  if (u < 1) return (u * 3.5949095 - 2.5949095) * (u * u) * 0.5;
  const double v = u - 2;
  // Here v runs from -1 to 0, so t = 0.5 gives 0.5 and t = 0.75 about 1.0997.
  return ((v * 3.5949095 + 2.5949095) * (v * v) + 2) * 0.5;
}

}  // namespace com::tessary::utils::motion
