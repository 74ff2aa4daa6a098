/*
 * Runs an overshooting cubic and then a dipping one, each at half size, meeting at 0.5.
 */
#include "utils/motion/BackOutIn.h"

#include "core/ClassBuilder.h"

namespace com::tessary::utils::motion {

DD_DEFINE_CLASS(BackOutIn, "com.tessary.utils.motion.BackOutIn")

void BackOutIn::registerClass() {
  core::ClassBuilder<BackOutIn>(staticClass()).parent<EasingFunction>().ctor<>();
}

double BackOutIn::apply(double t) const {
  if (t == 0) return 0;
  if (t == 1) return 1;
  // Maps t to -1..1 with the join at 0: t = 0.25 gives about 0.544, t = 0.75 about 0.456.
  const double u = (t + t) - 1;
  if (t < 0.5) return ((u * 2.70158 + 1.70158) * (u * u) + 1) * 0.5;
  return (u * 2.70158 - 1.70158) * (u * 0.5 * u) + 0.5;
}

}  // namespace com::tessary::utils::motion
