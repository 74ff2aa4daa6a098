/*
 * Chains and applies per-channel linear maps. concat folds two maps into one without clamping
 * between them; apply clamps once per channel.
 */
#include "platform/geom/ColorTransform.h"

#include <algorithm>

namespace platform::geom {

void ColorTransform::concat(const ColorTransform& s) {
  // The held offset passes through the second map: 10, then ×2 + 5, gives 25. Offsets precede
  // multipliers so that s may be this object.
  redOffset = redOffset * s.redMultiplier + s.redOffset;
  greenOffset = greenOffset * s.greenMultiplier + s.greenOffset;
  blueOffset = blueOffset * s.blueMultiplier + s.blueOffset;
  alphaOffset = alphaOffset * s.alphaMultiplier + s.alphaOffset;
  redMultiplier *= s.redMultiplier;
  greenMultiplier *= s.greenMultiplier;
  blueMultiplier *= s.blueMultiplier;
  alphaMultiplier *= s.alphaMultiplier;
}

uint32_t ColorTransform::apply(uint32_t p) const {
  auto ch = [](uint32_t v, double m, double o) {
    double r = static_cast<double>(v) * m + o;
    // The cast drops the fraction: 101 × 0.5 gives 50.
    return static_cast<uint32_t>(std::clamp(r, 0.0, 255.0));
  };
  uint32_t a = ch(p >> 24, alphaMultiplier, alphaOffset);
  uint32_t r = ch((p >> 16) & 255, redMultiplier, redOffset);
  uint32_t g = ch((p >> 8) & 255, greenMultiplier, greenOffset);
  uint32_t b = ch(p & 255, blueMultiplier, blueOffset);
  return a << 24 | r << 16 | g << 8 | b;
}

}  // namespace platform::geom
