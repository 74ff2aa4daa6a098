/*
 * Computes a two-step curve and registers its class.
 */
#include "utils/motion/WarpOutIn.h"

#include "core/ClassBuilder.h"

namespace com::tessary::utils::motion {

DD_DEFINE_CLASS(WarpOutIn, "com.tessary.utils.motion.WarpOutIn")

void WarpOutIn::registerClass() {
  core::ClassBuilder<WarpOutIn>(staticClass()).parent<EasingFunction>().ctor<>();
}

double WarpOutIn::apply(double t) const {
  // Only the ends leave the plateau: 0.01 and 0.99 both give 0.5, while 1 gives 1.
  if (t <= 0) return 0;
  return t < 1 ? 0.5 : 1;
}

}  // namespace com::tessary::utils::motion
