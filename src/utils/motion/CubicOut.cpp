/*
 * Shifts the cubic so that it flattens at t = 1: t = 0.5 gives -0.125 + 1 = 0.875.
 */
#include "utils/motion/CubicOut.h"

#include "core/ClassBuilder.h"

namespace com::tessary::utils::motion {

DD_DEFINE_CLASS(CubicOut, "com.tessary.utils.motion.CubicOut")

void CubicOut::registerClass() {
  core::ClassBuilder<CubicOut>(staticClass()).parent<EasingFunction>().ctor<>();
}

double CubicOut::apply(double t) const {
  const double u = t - 1;
  return u * u * u + 1;
}

}  // namespace com::tessary::utils::motion
