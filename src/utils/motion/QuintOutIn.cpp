/*
 * Computes a fifth-power out-in curve and registers its class.
 */
#include "utils/motion/QuintOutIn.h"

#include "core/ClassBuilder.h"

namespace com::tessary::utils::motion {

DD_DEFINE_CLASS(QuintOutIn, "com.tessary.utils.motion.QuintOutIn")

void QuintOutIn::registerClass() {
  core::ClassBuilder<QuintOutIn>(staticClass()).parent<EasingFunction>().ctor<>();
}

double QuintOutIn::apply(double t) const {
  // The odd power keeps the sign of u, so one formula serves both halves: t = 0.25 gives 0.484375.
  const double u = (t + t) - 1;
  return (u * (u * u) * (u * u) + 1) * 0.5;
}

}  // namespace com::tessary::utils::motion
