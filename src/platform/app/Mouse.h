#pragma once
// The pointer cursor of the window.

namespace platform::app {

class Mouse {
 public:
  static void show();
  static void hide();
};

}  // namespace platform::app
