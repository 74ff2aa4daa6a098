#pragma once
// Touch events; never dispatched on the desktop, kept for listeners' types.

#include "platform/events/Event.h"

namespace platform::events {

struct TouchEvent : Event {
  using Event::Event;
  int touchPointID = 0;
  double stageX = 0, stageY = 0;
  bool isPrimaryTouchPoint = false;
};

}  // namespace platform::events
