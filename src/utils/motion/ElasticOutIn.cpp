/*
 * Squeezes a decaying oscillation and then a growing one into half the time and half the height
 * each, both centred on 0.5.
 */
#include "utils/motion/ElasticOutIn.h"

#include <cmath>

#include "core/ClassBuilder.h"

namespace com::tessary::utils::motion {

DD_DEFINE_CLASS(ElasticOutIn, "com.tessary.utils.motion.ElasticOutIn")

void ElasticOutIn::registerClass() {
  core::ClassBuilder<ElasticOutIn>(staticClass()).parent<EasingFunction>().ctor<>();
}

double ElasticOutIn::apply(double t) const {
  if (t < 0.5) {
    const double u = t + t;
    if (u == 0) return 0;
    return std::exp(-6.931471805599453 * u) * 0.5 *
               std::sin((u * 0.001 - 7.5e-05) * 6.283185307179586 / 0.0003) +
           0.5;
  }
  // The halves do not quite meet: they approach about 0.50024 from the left and 0.49976 from the
  // right, so the midpoint is pinned.
  if (t == 0.5) return 0.5;
  if (t == 1) return 1;
  // Runs from -1 to 0 over the second half, so the envelope reaches full size at t = 1.
  const double v = ((t + t) - 1) - 1;
  return std::exp(6.931471805599453 * v) * 0.5 *
             std::sin((v * 0.001 - 7.5e-05) * (-6.283185307179586) / 0.0003) +
         0.5;
}

}  // namespace com::tessary::utils::motion
