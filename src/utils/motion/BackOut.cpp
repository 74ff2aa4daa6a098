/*
 * Evaluates a cubic in t - 1, so the curve passes 1 and then falls back to it.
 */
#include "utils/motion/BackOut.h"

#include "core/ClassBuilder.h"

namespace com::tessary::utils::motion {

DD_DEFINE_CLASS(BackOut, "com.tessary.utils.motion.BackOut")

void BackOut::registerClass() {
  core::ClassBuilder<BackOut>(staticClass()).parent<EasingFunction>().ctor<>();
}

double BackOut::apply(double t) const {
  if (t == 0) return 0;
  if (t == 1) return 1;
  const double u = t - 1;
  // With t = 0.5, u is -0.5 and the result about 1.088.
  return (u * 2.70158 + 1.70158) * (u * u) + 1;
}

}  // namespace com::tessary::utils::motion
