/*
 * Evaluates a sine under an exponentially decaying envelope, centred on the final value 1.
 */
#include "utils/motion/ElasticOut.h"

#include <cmath>

#include "core/ClassBuilder.h"

namespace com::tessary::utils::motion {

DD_DEFINE_CLASS(ElasticOut, "com.tessary.utils.motion.ElasticOut")

void ElasticOut::registerClass() {
  core::ClassBuilder<ElasticOut>(staticClass()).parent<EasingFunction>().ctor<>();
}

double ElasticOut::apply(double t) const {
  if (t == 0) return 0;
  // The formula still gives about 1.0005 here, so the end is pinned.
  if (t == 1) return 1;
  // At t = 0 the quarter-period shift makes the sine -1, which cancels the added 1.
  return std::sin((t * 0.001 - 7.5e-05) * 6.283185307179586 / 0.0003) * std::exp(-6.931471805599453 * t) + 1;
}

}  // namespace com::tessary::utils::motion
