/*
 * Cubes t for a slow start: t = 0.5 gives 0.125, and a negative t gives a negative result.
 */
#include "utils/motion/CubicIn.h"

#include "core/ClassBuilder.h"

namespace com::tessary::utils::motion {

DD_DEFINE_CLASS(CubicIn, "com.tessary.utils.motion.CubicIn")

void CubicIn::registerClass() {
  core::ClassBuilder<CubicIn>(staticClass()).parent<EasingFunction>().ctor<>();
}

double CubicIn::apply(double t) const {
  return t * t * t;
}

}  // namespace com::tessary::utils::motion
