#pragma once
// Integer rounding and clamping helpers. Static members only.

#include <cstdint>

#include "core/Ref.h"

namespace com::tessary::utils {

class Mathematics : public core::Object {
  DD_OBJECT(Mathematics)
 public:
  // Halves round away from zero; 0 and NaN give 0. The 0.5 is added in double
  // precision, so 0.49999999999999994 rounds to 1.
  static int32_t round(double x);
  // The lower bound is tested first: with min > max every value below min
  // gives min and every other value max.
  static int32_t clamp(int32_t value, int32_t min, int32_t max);
  // NaN passes through as the value; a NaN bound is ignored.
  static double fclamp(double value, double min, double max);
};

}  // namespace com::tessary::utils
