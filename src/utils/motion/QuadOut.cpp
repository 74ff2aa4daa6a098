/*
 * Evaluates a downward parabola that peaks at t = 1.
 */
#include "utils/motion/QuadOut.h"

#include "core/ClassBuilder.h"

namespace com::tessary::utils::motion {

DD_DEFINE_CLASS(QuadOut, "com.tessary.utils.motion.QuadOut")

void QuadOut::registerClass() {
  core::ClassBuilder<QuadOut>(staticClass()).parent<EasingFunction>().ctor<>();
}

double QuadOut::apply(double t) const {
  // Equals 1 - (1 - t) squared: 0.5 gives 0.75.
  return -(t * (t - 2));
}

}  // namespace com::tessary::utils::motion
