/*
 * Raises the elapsed fraction to the fourth power by multiplication alone.
 */
#include "utils/motion/QuartIn.h"

#include "core/ClassBuilder.h"

namespace com::tessary::utils::motion {

DD_DEFINE_CLASS(QuartIn, "com.tessary.utils.motion.QuartIn")

void QuartIn::registerClass() {
  core::ClassBuilder<QuartIn>(staticClass()).parent<EasingFunction>().ctor<>();
}

double QuartIn::apply(double t) const {
  // Halfway gives 0.0625; the even power makes negative input positive.
  return (t * t) * (t * t);
}

}  // namespace com::tessary::utils::motion
