/*
 * Returns its input unchanged, giving constant speed.
 */
#include "utils/motion/Linear.h"

#include "core/ClassBuilder.h"

namespace com::tessary::utils::motion {

DD_DEFINE_CLASS(Linear, "com.tessary.utils.motion.Linear")

void Linear::registerClass() {
  // Only parent and constructor are registered; apply is registered on the parent.
  core::ClassBuilder<Linear>(staticClass()).parent<EasingFunction>().ctor<>();
}

double Linear::apply(double t) const {
  return t;
}

}  // namespace com::tessary::utils::motion
