#pragma once
// An error reported as an event ("ioError" and kin): a text and an id.

#include "platform/events/Event.h"

namespace platform::events {

struct ErrorEvent : Event {
  ErrorEvent(std::string type, std::string text, int errorID = 0)
      : Event(std::move(type)), text(std::move(text)), errorID(errorID) {}
  std::string text;
  int errorID = 0;
};

// A failed transfer or read.
struct IOErrorEvent : ErrorEvent {
  using ErrorEvent::ErrorEvent;
};

}  // namespace platform::events
