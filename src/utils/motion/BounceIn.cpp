/*
 * Gets its curve by flipping BounceOut::bounce in both time and value, so the endpoints rest on
 * that function's results at 1 and 0.
 */
#include "utils/motion/BounceIn.h"

#include "core/ClassBuilder.h"
#include "utils/motion/BounceOut.h"

namespace com::tessary::utils::motion {

DD_DEFINE_CLASS(BounceIn, "com.tessary.utils.motion.BounceIn")

void BounceIn::registerClass() {
  core::ClassBuilder<BounceIn>(staticClass()).parent<EasingFunction>().ctor<>();
}

double BounceIn::apply(double t) const {
  return 1 - BounceOut::bounce(1 - t);
}

}  // namespace com::tessary::utils::motion
