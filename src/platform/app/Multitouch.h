#pragma once
// Touch input on the desktop: none. The input mode is stored for callers.

namespace platform::app {

class Multitouch {
 public:
  static bool supportsTouchEvents() { return false; }
  static int& inputMode() {
    static int mode = 0;
    return mode;
  }
};

}  // namespace platform::app
