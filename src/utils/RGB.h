#pragma once
// A colour as three floating-point channels (nominally 0..1, not enforced),
// with conversions to and from 8-bit channels and packed 0xRRGGBB integers.
// Packed values are computed in 32 unsigned bits and returned as signed Ints;
// unmasked components spill into the neighbouring bits.

#include <cstdint>

#include "core/Ref.h"

namespace com::tessary::utils {

class RGB : public core::Object {
  DD_OBJECT(RGB)
 public:
  static constexpr int32_t BLACK = 0x000000;
  static constexpr int32_t WHITE = 0xFFFFFF;
  static constexpr int32_t RED = 0xFF0000;
  static constexpr int32_t GREEN = 0x00FF00;
  static constexpr int32_t BLUE = 0x0000FF;
  static constexpr int32_t CYAN = 0x00FFFF;
  static constexpr int32_t MAGENTA = 0xFF00FF;
  static constexpr int32_t YELLOW = 0xFFFF00;

  double r = 0, g = 0, b = 0;

  explicit RGB(double r = 0, double g = 0, double b = 0) : r(r), g(g), b(b) {}

  void set(double nr, double ng, double nb);
  // Writes own + (target - own) * t into out, t unclamped.
  void lerp(RGB* target, RGB* out, double t) const;
  int32_t getR8() const { return toByte(r); }
  int32_t getG8() const { return toByte(g); }
  int32_t getB8() const { return toByte(b); }
  int32_t get24() const;
  void set24(int32_t r8, int32_t g8, int32_t b8);
  core::Ref<RGB> copy(core::Ref<RGB> dest) const;

  static int32_t setRGBi(int32_t r, int32_t g, int32_t b);
  static int32_t setRGBf(double r, double g, double b);
  static int32_t getR(int32_t c) { return (c >> 16) & 0xFF; }
  static int32_t getG(int32_t c) { return (c >> 8) & 0xFF; }
  static int32_t getB(int32_t c) { return c & 0xFF; }
  static double getRf(int32_t c) { return fromByte(c >> 16); }
  static double getGf(int32_t c) { return fromByte(c >> 8); }
  static double getBf(int32_t c) { return fromByte(c); }
  static int32_t setR(int32_t c, int32_t byte) { return replaceByte(c, 16, byte); }
  static int32_t setG(int32_t c, int32_t byte) { return replaceByte(c, 8, byte); }
  static int32_t setB(int32_t c, int32_t byte) { return replaceByte(c, 0, byte); }
  static int32_t setRf(int32_t c, double v) { return replaceByte(c, 16, toByteClamped(v)); }
  static int32_t setGf(int32_t c, double v) { return replaceByte(c, 8, toByteClamped(v)); }
  static int32_t setBf(int32_t c, double v) { return replaceByte(c, 0, toByteClamped(v)); }

  // The channel rules shared with ARGB and ColorMatrix.
  // Channel times 255, rounded half away from zero, not clamped.
  static int32_t toByte(double channel);
  // As toByte but limited to 0..255; NaN gives 0.
  static int32_t toByteClamped(double channel);
  // The low 8 bits times the double nearest 1/255 (a product, not a quotient).
  static double fromByte(int32_t byte) { return static_cast<double>(byte & 0xFF) * 0.00392156862745098; }
  // c with the byte at shift replaced by the low 8 bits of byte.
  static int32_t replaceByte(int32_t c, int shift, int32_t byte);
};

}  // namespace com::tessary::utils
