/*
 * Computes a cosine-based in-out curve and registers its class.
 */
#include "utils/motion/SineInOut.h"

#include <cmath>

#include "core/ClassBuilder.h"

namespace com::tessary::utils::motion {

DD_DEFINE_CLASS(SineInOut, "com.tessary.utils.motion.SineInOut")

void SineInOut::registerClass() {
  core::ClassBuilder<SineInOut>(staticClass()).parent<EasingFunction>().ctor<>();
}

double SineInOut::apply(double t) const {
  if (t == 0) return 0;
  if (t == 1) return 1;
  // The cosine falls from 1 to -1 over the run; the shift and the factor -0.5 turn that into 0 to
  // 1.
  return (std::cos(t * 3.141592653589793) - 1) * (-0.5);
}

}  // namespace com::tessary::utils::motion
