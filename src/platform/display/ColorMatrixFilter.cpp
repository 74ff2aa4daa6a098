/*
 * Runs one ARGB pixel through the 4 × 5 matrix and registers both filter classes; the default
 * identity matrix leaves visible pixels unchanged.
 */
#include "platform/display/ColorMatrixFilter.h"

#include <algorithm>

#include "core/Class.h"
#include "core/ClassBuilder.h"

namespace platform::display {

DD_DEFINE_CLASS(BitmapFilter, "platform.display.BitmapFilter")
void BitmapFilter::registerClass() { core::ClassBuilder<BitmapFilter>{staticClass()}; }

DD_DEFINE_CLASS(ColorMatrixFilter, "platform.display.ColorMatrixFilter")
void ColorMatrixFilter::registerClass() { core::ClassBuilder<ColorMatrixFilter>(staticClass()).parent<BitmapFilter>(); }

std::array<double, 20> ColorMatrixFilter::identityMatrix() {
  return {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
}

uint32_t ColorMatrixFilter::apply(uint32_t p) const {
  // Fully transparent pixels skip the matrix, so an alpha offset cannot make them visible.
  if ((p >> 24) == 0) return 0;
  double in[4] = {static_cast<double>((p >> 16) & 255), static_cast<double>((p >> 8) & 255),
                  static_cast<double>(p & 255), static_cast<double>(p >> 24)};
  uint32_t out[4];
  for (int r = 0; r < 4; ++r) {
    const double* m = &matrix_[r * 5];
    // The offset is in channel units: weight 0.5 and offset 10 turn 101 into 60.5, stored as 60.
    double v = m[0] * in[0] + m[1] * in[1] + m[2] * in[2] + m[3] * in[3] + m[4];
    out[r] = static_cast<uint32_t>(std::clamp(v, 0.0, 255.0));
  }
  return out[3] << 24 | out[0] << 16 | out[1] << 8 | out[2];
}

}  // namespace platform::display
