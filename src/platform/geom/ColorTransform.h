#pragma once
// A per-channel colour transform on non-premultiplied values:
// out = clamp(in × multiplier + offset, 0, 255). A plain value type.

#include <cstdint>

namespace platform::geom {

struct ColorTransform {
  double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
  double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

  ColorTransform() = default;
  ColorTransform(double rm, double gm, double bm, double am, double ro = 0, double go = 0, double bo = 0, double ao = 0)
      : redMultiplier(rm), greenMultiplier(gm), blueMultiplier(bm), alphaMultiplier(am),
        redOffset(ro), greenOffset(go), blueOffset(bo), alphaOffset(ao) {}

  // The transform that applies this first, then second.
  void concat(const ColorTransform& second);
  bool isIdentity() const { return *this == ColorTransform(); }
  // Applies the transform to one ARGB pixel (not premultiplied).
  uint32_t apply(uint32_t argb) const;

  ColorTransform clone() const { return *this; }
  void copyFrom(const ColorTransform& o) { *this = o; }
  bool operator==(const ColorTransform&) const = default;
};

}  // namespace platform::geom
