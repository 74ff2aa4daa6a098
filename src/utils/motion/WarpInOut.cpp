/*
 * Computes a step at mid-run and registers its class.
 */
#include "utils/motion/WarpInOut.h"

#include "core/ClassBuilder.h"

namespace com::tessary::utils::motion {

DD_DEFINE_CLASS(WarpInOut, "com.tessary.utils.motion.WarpInOut")

void WarpInOut::registerClass() {
  core::ClassBuilder<WarpInOut>(staticClass()).parent<EasingFunction>().ctor<>();
}

double WarpInOut::apply(double t) const {
  // The midpoint belongs to the upper side: exactly 0.5 gives 1.
  return t < 0.5 ? 0 : 1;
}

}  // namespace com::tessary::utils::motion
