#pragma once
// "fullScreen" on the stage when the display state changes.

#include "platform/events/Event.h"

namespace platform::events {

struct FullScreenEvent : Event {
  FullScreenEvent(std::string type, bool fullScreen, bool interactive)
      : Event(std::move(type)), fullScreen(fullScreen), interactive(interactive) {}
  bool fullScreen = false;
  bool interactive = false;
};

}  // namespace platform::events
