// The colour record of the physics debug drawing: three channels given as fractions
// from 0 to 1, stored as integers 0 to 255 and read back packed as 24-bit RGB.
#pragma once

#include <cstdint>

namespace core {
class Class;
}

namespace box2D::common {

class B2Color {
 public:
  // Reflection: the class registered under the dotted name (values reach scripts through ValueRef).
  static core::Class& staticClass();
  static void registerClass();

  int32_t _r = 0;
  int32_t _g = 0;
  int32_t _b = 0;

  B2Color(double rr, double gg, double bb) { set(rr, gg, bb); }

  void set(double rr, double gg, double bb) {
    _r = channel(rr);
    _g = channel(gg);
    _b = channel(bb);
  }
  // Each setter stores the channel and returns the stored value (0 to 255), not the argument.
  double set_r(double rr) { return _r = channel(rr); }
  double set_g(double gg) { return _g = channel(gg); }
  double set_b(double bb) { return _b = channel(bb); }
  int32_t get_color() const { return (_r << 16) | (_g << 8) | _b; }

  // The integer part of the value clamped to [0, 1] times 255.
  static int32_t channel(double value);
};

}  // namespace box2D::common
