/*
 * Computes the bounce-out curve; the arithmetic sits in a static function so that BounceOutIn can
 * reuse it without an instance.
 */
#include "utils/motion/BounceOut.h"

#include "core/ClassBuilder.h"

namespace com::tessary::utils::motion {

DD_DEFINE_CLASS(BounceOut, "com.tessary.utils.motion.BounceOut")

void BounceOut::registerClass() {
  core::ClassBuilder<BounceOut>(staticClass()).parent<EasingFunction>().ctor<>();
}

double BounceOut::apply(double t) const {
  return bounce(t);
}

double BounceOut::bounce(double x) {
  // 7.5625 is (11/4) squared, so this arc reaches 1 at x = 4/11, where the next begins.
  if (x < 0.36363636363636365) return 7.5625 * x * x;
  if (x < 0.7272727272727273) {
    const double y = x - 0.5454545454545454;
    return 7.5625 * y * y + 0.75;
  }
  if (x < 0.9090909090909091) {
    const double y = x - 0.8181818181818182;
    return 7.5625 * y * y + 0.9375;
  }
  const double y = x - 0.9545454545454546;
  return 7.5625 * y * y + 0.984375;
}

}  // namespace com::tessary::utils::motion
