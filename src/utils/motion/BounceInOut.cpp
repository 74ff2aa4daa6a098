/*
 * Plays the flipped bounce in the first half and the plain bounce in the second, each scaled to
 * half height.
 */
#include "utils/motion/BounceInOut.h"

#include "core/ClassBuilder.h"
#include "utils/motion/BounceOut.h"

namespace com::tessary::utils::motion {

DD_DEFINE_CLASS(BounceInOut, "com.tessary.utils.motion.BounceInOut")

void BounceInOut::registerClass() {
  core::ClassBuilder<BounceInOut>(staticClass()).parent<EasingFunction>().ctor<>();
}

double BounceInOut::apply(double t) const {
  if (t < 0.5) {
    const double u = 1 - (t + t);
    // Reached once t exceeds about 0.318, this arc is computed without calling bounce; t = 0.4
    // gives u = 0.2 and 0.34875.
    if (u < 0.36363636363636365) return (-7.5625 * u * u + 1) * 0.5;
    return (1 - BounceOut::bounce(u)) * 0.5;
  }
  return BounceOut::bounce((t + t) - 1) * 0.5 + 0.5;
}

}  // namespace com::tessary::utils::motion
