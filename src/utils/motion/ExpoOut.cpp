/*
 * Subtracts a decaying exponential from 1, so the remaining distance halves with each tenth of t.
 */
#include "utils/motion/ExpoOut.h"

#include <cmath>

#include "core/ClassBuilder.h"

namespace com::tessary::utils::motion {

DD_DEFINE_CLASS(ExpoOut, "com.tessary.utils.motion.ExpoOut")

void ExpoOut::registerClass() {
  core::ClassBuilder<ExpoOut>(staticClass()).parent<EasingFunction>().ctor<>();
}

double ExpoOut::apply(double t) const {
  // Without this the curve would stop at 1023/1024.
  if (t == 1) return 1;
  return 1 - std::exp(t * (-6.931471805599453));
}

}  // namespace com::tessary::utils::motion
