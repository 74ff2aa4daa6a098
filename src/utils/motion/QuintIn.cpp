/*
 * Computes a fifth-power ease-in curve and registers its class.
 */
#include "utils/motion/QuintIn.h"

#include "core/ClassBuilder.h"

namespace com::tessary::utils::motion {

DD_DEFINE_CLASS(QuintIn, "com.tessary.utils.motion.QuintIn")

void QuintIn::registerClass() {
  core::ClassBuilder<QuintIn>(staticClass()).parent<EasingFunction>().ctor<>();
}

double QuintIn::apply(double t) const {
  // The odd power keeps the sign of t; 0.5 gives 0.03125.
  return t * (t * t) * (t * t);
}

}  // namespace com::tessary::utils::motion
