/*
 * Joins two half-size cubics at 0.5, one rising from 0 and one levelling at 1: t = 0.25 gives
 * 0.0625, t = 0.75 gives 0.9375.
 */
#include "utils/motion/CubicInOut.h"

#include "core/ClassBuilder.h"

namespace com::tessary::utils::motion {

DD_DEFINE_CLASS(CubicInOut, "com.tessary.utils.motion.CubicInOut")

void CubicInOut::registerClass() {
  core::ClassBuilder<CubicInOut>(staticClass()).parent<EasingFunction>().ctor<>();
}

double CubicInOut::apply(double t) const {
  const double u = t + t;
  if (u < 1) return 0.5 * u * u * u;
  const double v = u - 2;
  return (v * v * v + 2) * 0.5;
}

}  // namespace com::tessary::utils::motion
