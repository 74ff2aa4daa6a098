/*
 * Joins two half-height parabolas that both flatten out at 0.5, so motion pauses midway.
 */
#include "utils/motion/QuadOutIn.h"

#include "core/ClassBuilder.h"

namespace com::tessary::utils::motion {

DD_DEFINE_CLASS(QuadOutIn, "com.tessary.utils.motion.QuadOutIn")

void QuadOutIn::registerClass() {
  core::ClassBuilder<QuadOutIn>(staticClass()).parent<EasingFunction>().ctor<>();
}

double QuadOutIn::apply(double t) const {
  // For t = 0.25 this is -1.5 * -0.25 = 0.375.
  if (t < 0.5) return ((t + t) - 2) * (-0.5 * (t + t));
  const double u = (t + t) - 1;
  return u * 0.5 * u + 0.5;
}

}  // namespace com::tessary::utils::motion
