/*
 * Computes a two-piece sine out-in curve and registers its class.
 */
#include "utils/motion/SineOutIn.h"

#include <cmath>

#include "core/ClassBuilder.h"

namespace com::tessary::utils::motion {

DD_DEFINE_CLASS(SineOutIn, "com.tessary.utils.motion.SineOutIn")

void SineOutIn::registerClass() {
  core::ClassBuilder<SineOutIn>(staticClass()).parent<EasingFunction>().ctor<>();
}

double SineOutIn::apply(double t) const {
  if (t == 0) return 0;
  if (t == 1) return 1;
  if (t < 0.5) return std::sin((t + t) * 1.5707963267948966) * 0.5;
  // Restarts the quarter turn at t = 0.5, where both pieces give 0.5; t = 0.75 gives about 0.646.
  return std::cos(((t + t) - 1) * 1.5707963267948966) * (-0.5) + 1;
}

}  // namespace com::tessary::utils::motion
