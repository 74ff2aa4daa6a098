/*
 * Plays a half-height bounce-out up to 0.5, then a mirrored one from 0.5 to 1.
 */
#include "utils/motion/BounceOutIn.h"

#include "core/ClassBuilder.h"
#include "utils/motion/BounceOut.h"

namespace com::tessary::utils::motion {

DD_DEFINE_CLASS(BounceOutIn, "com.tessary.utils.motion.BounceOutIn")

void BounceOutIn::registerClass() {
  core::ClassBuilder<BounceOutIn>(staticClass()).parent<EasingFunction>().ctor<>();
}

double BounceOutIn::apply(double t) const {
  if (t < 0.5) return BounceOut::bounce(t + t) * 0.5;
  // v runs backwards from 1 to 0, so t = 0.75 gives v = 0.5 and a result of 0.6171875.
  const double v = 1 - ((t + t) - 1);
  if (v < 0.36363636363636365) return -7.5625 * v * v * 0.5 + 0.5 + 0.5;
  return (0.5 - BounceOut::bounce(v) * 0.5) + 0.5;
}

}  // namespace com::tessary::utils::motion
