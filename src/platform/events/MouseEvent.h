#pragma once
// Pointer events on the stage, in stage pixels.

#include "platform/events/Event.h"

namespace platform::events {

struct MouseEvent : Event {
  using Event::Event;
  double stageX = 0, stageY = 0, localX = 0, localY = 0;
  int delta = 0;  // wheel notches, positive away from the user
  bool buttonDown = false;
  bool shiftKey = false, ctrlKey = false, altKey = false, commandKey = false;
};

}  // namespace platform::events
