/*
 * Rounds doubles to integers and limits numbers to a range, by plain comparisons and without
 * state.
 */
#include "utils/Mathematics.h"

#include "core/ClassBuilder.h"

namespace com::tessary::utils {

DD_DEFINE_CLASS(Mathematics, "com.tessary.utils.Mathematics")

void Mathematics::registerClass() {
  core::ClassBuilder<Mathematics>(staticClass())
      .ctor<>()
      .staticMethod("round", &Mathematics::round)
      .staticMethod("clamp", &Mathematics::clamp)
      .staticMethod("fclamp", &Mathematics::fclamp);
}

int32_t Mathematics::round(double x) {
  if (x > 0) return core::truncToInt(x + 0.5);
  if (x < 0) return core::truncToInt(x - 0.5);
  return 0;
}

int32_t Mathematics::clamp(int32_t value, int32_t min, int32_t max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

double Mathematics::fclamp(double value, double min, double max) {
  if (value < min) return min;
  if (max < value) return max;
  return value;
}

}  // namespace com::tessary::utils
