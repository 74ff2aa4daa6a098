/*
 * Computes a fifth-power ease-out curve and registers its class.
 */
#include "utils/motion/QuintOut.h"

#include "core/ClassBuilder.h"

namespace com::tessary::utils::motion {

DD_DEFINE_CLASS(QuintOut, "com.tessary.utils.motion.QuintOut")

void QuintOut::registerClass() {
  core::ClassBuilder<QuintOut>(staticClass()).parent<EasingFunction>().ctor<>();
}

double QuintOut::apply(double t) const {
  // u runs from -1 to 0, so t = 0.5 gives 1 - 0.03125 = 0.96875.
  const double u = t - 1;
  return u * (u * u) * (u * u) + 1;
}

}  // namespace com::tessary::utils::motion
