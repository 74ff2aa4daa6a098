#pragma once
// A colour with alpha as four floating-point channels (nominally 0..1), with
// conversions to and from 8-bit channels and packed 0xAARRGGBB integers. The
// channel rules are those of RGB; packed values are computed in 32 unsigned
// bits and returned as signed Ints (an opaque colour is negative).

#include <cstdint>

#include "core/Ref.h"

namespace com::tessary::utils {

class ARGB : public core::Object {
  DD_OBJECT(ARGB)
 public:
  static constexpr int32_t BLACK = static_cast<int32_t>(0xFF000000u);
  static constexpr int32_t WHITE = static_cast<int32_t>(0xFFFFFFFFu);
  static constexpr int32_t RED = static_cast<int32_t>(0xFFFF0000u);
  static constexpr int32_t GREEN = static_cast<int32_t>(0xFF00FF00u);
  static constexpr int32_t BLUE = static_cast<int32_t>(0xFF0000FFu);
  static constexpr int32_t CYAN = static_cast<int32_t>(0xFF00FFFFu);
  static constexpr int32_t MAGENTA = static_cast<int32_t>(0xFFFF00FFu);
  static constexpr int32_t YELLOW = static_cast<int32_t>(0xFFFFFF00u);

  double a = 0, r = 0, g = 0, b = 0;

  explicit ARGB(double a = 0, double r = 0, double g = 0, double b = 0) : a(a), r(r), g(g), b(b) {}

  void set(double na, double nr, double ng, double nb);
  // Writes own + (target - own) * t into out for all four channels.
  void lerp(ARGB* target, double t, ARGB* out) const;
  int32_t getA8() const;
  int32_t getR8() const;
  int32_t getG8() const;
  int32_t getB8() const;
  int32_t get24() const;
  void set24(int32_t r8, int32_t g8, int32_t b8);
  int32_t get32() const;
  void set32(int32_t a8, int32_t r8, int32_t g8, int32_t b8);
  core::Ref<ARGB> copy(core::Ref<ARGB> dest) const;

  static int32_t setARGBi(int32_t a, int32_t r, int32_t g, int32_t b);
  static int32_t setARGBf(double a, double r, double g, double b);
  static core::Ref<ARGB> toARGB(int32_t c);
  static int32_t getRGB(int32_t c) { return c & 0xFFFFFF; }
  // (c AND 0xFF000000) OR (r << 16) OR (g << 8) OR b, components not masked.
  static int32_t setRGB(int32_t c, int32_t r, int32_t g, int32_t b);
  static int32_t getA(int32_t c) { return static_cast<int32_t>(static_cast<uint32_t>(c) >> 24); }
  static int32_t getR(int32_t c) { return (c >> 16) & 0xFF; }
  static int32_t getG(int32_t c) { return (c >> 8) & 0xFF; }
  static int32_t getB(int32_t c) { return c & 0xFF; }
  static double getAf(int32_t c);
  static double getRf(int32_t c);
  static double getGf(int32_t c);
  static double getBf(int32_t c);
  static int32_t setA(int32_t c, int32_t byte);
  static int32_t setR(int32_t c, int32_t byte);
  // setG and setB do not mask the byte.
  static int32_t setG(int32_t c, int32_t byte);
  static int32_t setB(int32_t c, int32_t byte);
  static int32_t setAf(int32_t c, double v);
  static int32_t setRf(int32_t c, double v);
  static int32_t setGf(int32_t c, double v);
  static int32_t setBf(int32_t c, double v);
};

}  // namespace com::tessary::utils
