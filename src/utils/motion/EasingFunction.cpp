/*
 * Supplies the base class and constant zero curve that the named curves derive from and override.
 */
#include "utils/motion/EasingFunction.h"

#include "core/ClassBuilder.h"

namespace com::tessary::utils::motion {

DD_DEFINE_CLASS(EasingFunction, "com.tessary.utils.motion.EasingFunction")

void EasingFunction::registerClass() {
  // Registers apply once; the derived curves name this class as parent, and the virtual call
  // through the member pointer reaches their overrides.
  core::ClassBuilder<EasingFunction>(staticClass()).ctor<>().method("apply", &EasingFunction::apply);
}

double EasingFunction::apply(double) const {
  return 0;
}

}  // namespace com::tessary::utils::motion
