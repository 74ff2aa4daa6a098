/*
 * Computes a quartic out-in curve and registers its class.
 */
#include "utils/motion/QuartOutIn.h"

#include "core/ClassBuilder.h"

namespace com::tessary::utils::motion {

DD_DEFINE_CLASS(QuartOutIn, "com.tessary.utils.motion.QuartOutIn")

void QuartOutIn::registerClass() {
  core::ClassBuilder<QuartOutIn>(staticClass()).parent<EasingFunction>().ctor<>();
}

double QuartOutIn::apply(double t) const {
  const double d = (t + t) - 1;
  const double w = d * d;
  // Squaring drops the sign of d, so k restores it: t = 0.25 gives 0.46875, 0.75 gives 0.53125.
  const double k = t < 0.5 ? -0.5 : 0.5;
  return w * (k * w) + 0.5;
}

}  // namespace com::tessary::utils::motion
