/*
 * Computes a sine-based ease-out curve and registers its class.
 */
#include "utils/motion/SineOut.h"

#include <cmath>

#include "core/ClassBuilder.h"

namespace com::tessary::utils::motion {

DD_DEFINE_CLASS(SineOut, "com.tessary.utils.motion.SineOut")

void SineOut::registerClass() {
  core::ClassBuilder<SineOut>(staticClass()).parent<EasingFunction>().ctor<>();
}

double SineOut::apply(double t) const {
  if (t == 0) return 0;
  if (t == 1) return 1;
  // Covers a quarter turn, steepest at the start: t = 1/3 is 30 degrees and already gives about
  // 0.5.
  return std::sin(t * 1.5707963267948966);
}

}  // namespace com::tessary::utils::motion
