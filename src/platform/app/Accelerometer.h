#pragma once
// The accelerometer on the desktop: not present.

namespace platform::app {

class Accelerometer {
 public:
  static bool isSupported() { return false; }
};

}  // namespace platform::app
