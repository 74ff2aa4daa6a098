/*
 * Joins two half-height exponentials that flatten towards the midpoint, each running at double
 * speed.
 */
#include "utils/motion/ExpoOutIn.h"

#include <cmath>

#include "core/ClassBuilder.h"

namespace com::tessary::utils::motion {

DD_DEFINE_CLASS(ExpoOutIn, "com.tessary.utils.motion.ExpoOutIn")

void ExpoOutIn::registerClass() {
  core::ClassBuilder<ExpoOutIn>(staticClass()).parent<EasingFunction>().ctor<>();
}

double ExpoOutIn::apply(double t) const {
  if (t < 0.5) return (1 - std::exp(t * (-13.862943611198906))) * 0.5;
  // The formulas leave a gap here, about 0.4995 against 0.5005; this value sits halfway.
  if (t == 0.5) return 0.5;
  return (std::exp((t - 1) * 13.862943611198906) + 1) * 0.5;
}

}  // namespace com::tessary::utils::motion
