#pragma once
// "keyDown" / "keyUp" on the stage: the layer's key code and modifiers.

#include "platform/events/Event.h"

namespace platform::events {

struct KeyboardEvent : Event {
  using Event::Event;
  int keyCode = 0;
  unsigned charCode = 0;  // best effort, 0 when unknown
  bool shiftKey = false, ctrlKey = false, altKey = false, commandKey = false;
  int keyLocation = 0;  // 0 standard, 1 left, 2 right, 3 keypad
};

}  // namespace platform::events
