#pragma once
// A 4 × 5 colour matrix applied per pixel on non-premultiplied channels in
// 0..255; rows red, green, blue, alpha, each (wR, wG, wB, wA, offset). Copies
// its numbers at construction.

#include <array>
#include <cstdint>

#include "platform/display/BitmapFilter.h"

namespace platform::display {

class ColorMatrixFilter : public BitmapFilter {
  DD_OBJECT(ColorMatrixFilter)
 public:
  explicit ColorMatrixFilter(const std::array<double, 20>& m = identityMatrix()) : matrix_(m) {}

  const std::array<double, 20>& matrix() const { return matrix_; }
  // One pixel on the CPU: alpha 0 gives 0; channels limited to 0..255 and
  // truncated.
  uint32_t apply(uint32_t argb) const;

  static std::array<double, 20> identityMatrix();

 private:
  std::array<double, 20> matrix_;
};

}  // namespace platform::display
