/*
 * Computes an exponential that doubles with each tenth of t and reaches exactly 1 at the end.
 */
#include "utils/motion/ExpoIn.h"

#include <cmath>

#include "core/ClassBuilder.h"

namespace com::tessary::utils::motion {

DD_DEFINE_CLASS(ExpoIn, "com.tessary.utils.motion.ExpoIn")

void ExpoIn::registerClass() {
  core::ClassBuilder<ExpoIn>(staticClass()).parent<EasingFunction>().ctor<>();
}

double ExpoIn::apply(double t) const {
  // The power never reaches 0; here it would give 1/1024.
  if (t == 0) return 0;
  return std::exp((t - 1) * 6.931471805599453);
}

}  // namespace com::tessary::utils::motion
