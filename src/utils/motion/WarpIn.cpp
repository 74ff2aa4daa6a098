/*
 * Computes a step at the end of the run and registers its class.
 */
#include "utils/motion/WarpIn.h"

#include "core/ClassBuilder.h"

namespace com::tessary::utils::motion {

DD_DEFINE_CLASS(WarpIn, "com.tessary.utils.motion.WarpIn")

void WarpIn::registerClass() {
  core::ClassBuilder<WarpIn>(staticClass()).parent<EasingFunction>().ctor<>();
}

double WarpIn::apply(double t) const {
  // Even t = 0.99 still gives 0.
  return t < 1 ? 0 : 1;
}

}  // namespace com::tessary::utils::motion
