/*
 * Computes a step just after the start and registers its class.
 */
#include "utils/motion/WarpOut.h"

#include "core/ClassBuilder.h"

namespace com::tessary::utils::motion {

DD_DEFINE_CLASS(WarpOut, "com.tessary.utils.motion.WarpOut")

void WarpOut::registerClass() {
  core::ClassBuilder<WarpOut>(staticClass()).parent<EasingFunction>().ctor<>();
}

double WarpOut::apply(double t) const {
  // Exactly 0 still gives 0; t = 0.01 gives 1.
  return t <= 0 ? 0 : 1;
}

}  // namespace com::tessary::utils::motion
