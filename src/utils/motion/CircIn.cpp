/*
 * Follows a circular arc that starts flat: t = 0.6 gives 1 - 0.8 = 0.2.
 */
#include "utils/motion/CircIn.h"

#include <cmath>

#include "core/ClassBuilder.h"

namespace com::tessary::utils::motion {

DD_DEFINE_CLASS(CircIn, "com.tessary.utils.motion.CircIn")

void CircIn::registerClass() {
  core::ClassBuilder<CircIn>(staticClass()).parent<EasingFunction>().ctor<>();
}

double CircIn::apply(double t) const {
  // Beyond these bounds the square root would be NaN.
  if (t < -1 || t > 1) return 0;
  return 1 - std::sqrt(1 - t * t);
}

}  // namespace com::tessary::utils::motion
