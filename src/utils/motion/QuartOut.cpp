/*
 * Subtracts the fourth power of the remaining time from 1.
 */
#include "utils/motion/QuartOut.h"

#include "core/ClassBuilder.h"

namespace com::tessary::utils::motion {

DD_DEFINE_CLASS(QuartOut, "com.tessary.utils.motion.QuartOut")

void QuartOut::registerClass() {
  core::ClassBuilder<QuartOut>(staticClass()).parent<EasingFunction>().ctor<>();
}

double QuartOut::apply(double t) const {
  const double u = t - 1;
  // The even power cancels the sign of u: t = 0.5 gives 1 - 0.0625 = 0.9375.
  return 1 - (u * u) * (u * u);
}

}  // namespace com::tessary::utils::motion
