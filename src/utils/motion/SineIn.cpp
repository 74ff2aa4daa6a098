/*
 * Computes a cosine-based ease-in curve and registers its class.
 */
#include "utils/motion/SineIn.h"

#include <cmath>

#include "core/ClassBuilder.h"

namespace com::tessary::utils::motion {

DD_DEFINE_CLASS(SineIn, "com.tessary.utils.motion.SineIn")

void SineIn::registerClass() {
  core::ClassBuilder<SineIn>(staticClass()).parent<EasingFunction>().ctor<>();
}

double SineIn::apply(double t) const {
  if (t == 0) return 0;
  // The cosine of the rounded quarter turn is not exactly 0, so the formula would miss 1 slightly.
  if (t == 1) return 1;
  return 1 - std::cos(t * 1.5707963267948966);
}

}  // namespace com::tessary::utils::motion
