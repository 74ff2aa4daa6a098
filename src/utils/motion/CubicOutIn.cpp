/*
 * Needs no branch, since an odd power keeps the sign of u: t = 0.25 gives 0.4375, t = 0.75 gives
 * 0.5625.
 */
#include "utils/motion/CubicOutIn.h"

#include "core/ClassBuilder.h"

namespace com::tessary::utils::motion {

DD_DEFINE_CLASS(CubicOutIn, "com.tessary.utils.motion.CubicOutIn")

void CubicOutIn::registerClass() {
  core::ClassBuilder<CubicOutIn>(staticClass()).parent<EasingFunction>().ctor<>();
}

double CubicOutIn::apply(double t) const {
  const double u = (t + t) - 1;
  return (u * u * u + 1) * 0.5;
}

}  // namespace com::tessary::utils::motion
