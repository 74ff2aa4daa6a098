#pragma once
// The accelerometer on the desktop: not present.

namespace platform::app {

class Accelerometer {
 public:
  struct Reading {
    double x = 0, y = 0, z = 0;
  };
  static bool isSupported() { return false; }
  // The latest reading; without an accelerometer, all zero.
  static Reading latest() { return {}; }
};

}  // namespace platform::app
