/*
 * Computes a two-piece fifth-power curve and registers its class.
 */
#include "utils/motion/QuintInOut.h"

#include "core/ClassBuilder.h"

namespace com::tessary::utils::motion {

DD_DEFINE_CLASS(QuintInOut, "com.tessary.utils.motion.QuintInOut")

void QuintInOut::registerClass() {
  core::ClassBuilder<QuintInOut>(staticClass()).parent<EasingFunction>().ctor<>();
}

double QuintInOut::apply(double t) const {
  const double u = t + t;
  if (u < 1) return 0.5 * u * (u * u) * (u * u);
  // Shifted so that the second half ends at v = 0; both pieces meet at 0.5, and t = 0.75 gives
  // 0.984375.
  const double v = u - 2;
  return 0.5 * v * (v * v) * (v * v) + 1;
}

}  // namespace com::tessary::utils::motion
