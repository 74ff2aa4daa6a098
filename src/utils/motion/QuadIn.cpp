/*
 * Squares the elapsed fraction, so speed rises steadily from zero.
 */
#include "utils/motion/QuadIn.h"

#include "core/ClassBuilder.h"

namespace com::tessary::utils::motion {

DD_DEFINE_CLASS(QuadIn, "com.tessary.utils.motion.QuadIn")

void QuadIn::registerClass() {
  core::ClassBuilder<QuadIn>(staticClass()).parent<EasingFunction>().ctor<>();
}

double QuadIn::apply(double t) const {
  // Halfway through time gives 0.25; a negative t gives positive progress.
  return t * t;
}

}  // namespace com::tessary::utils::motion
