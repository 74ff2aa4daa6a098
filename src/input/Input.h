#pragma once
// The static input state of the game: the pointer, its three buttons and the
// wheel, the touches currently down, swipes and the accelerometer. Static
// members only; the platform's handlers write them between frames and the
// end of every logic step clears the one-step flags, so each press or release
// is seen by exactly the next step.

#include <cstdint>

#include "core/Maps.h"

namespace com::tessary {

class Input {
 public:
  // ---- pointer, touch, swipe and accelerometer ----
  // Pointer position in root pixels (game units times Engine::SCALE),
  // sampled once per step.
  static double mouseX;
  static double mouseY;
  // A wheel event has arrived (until the next reset).
  static bool mouseWheel;
  // Delta of the last wheel event; 0 after each step.
  static int32_t mouseWheelDelta;
  // Held / went down / went up since the last step, per button.
  static bool mouseDown;
  static bool mousePressed;
  static bool mouseReleased;
  static bool rightMouseDown;
  static bool rightMousePressed;
  static bool rightMouseReleased;
  static bool middleMouseDown;
  static bool middleMousePressed;
  static bool middleMouseReleased;
  // The last accelerometer reading.
  static double accelX;
  static double accelY;
  static double accelZ;
  // Touch point identifier, in decimal, to its latest touch event; null
  // where the platform has no touch events.
  static core::Ref<core::StringMap> multiTouchPoints;
  static int32_t numTouches;
  // A swipe in that direction was reported by the last step.
  static bool swipedUp;
  static bool swipedDown;
  static bool swipedLeft;
  static bool swipedRight;

  static void registerClass();
};

}  // namespace com::tessary
