/*
 * Evaluates a cubic that starts by dipping below 0, with both endpoints returned exactly.
 */
#include "utils/motion/BackIn.h"

#include "core/ClassBuilder.h"

namespace com::tessary::utils::motion {

DD_DEFINE_CLASS(BackIn, "com.tessary.utils.motion.BackIn")

void BackIn::registerClass() {
  core::ClassBuilder<BackIn>(staticClass()).parent<EasingFunction>().ctor<>();
}

double BackIn::apply(double t) const {
  if (t == 0) return 0;
  if (t == 1) return 1;
  // Negative until t is about 0.63; t = 0.5 gives about -0.088.
  return (t * 2.70158 - 1.70158) * (t * t);
}

}  // namespace com::tessary::utils::motion
