#pragma once
// "swipe": the direction of a recognised swipe, one of (±1, 0) or (0, ±1).

#include "platform/events/Event.h"

namespace platform::events {

struct SwipeEvent : Event {
  SwipeEvent(std::string type, double ox, double oy) : Event(std::move(type)), offsetX(ox), offsetY(oy) {}
  double offsetX = 0, offsetY = 0;
};

}  // namespace platform::events
