#pragma once
// "httpStatus": the status code of a web request once it is known.

#include "platform/events/Event.h"

namespace platform::events {

struct HTTPStatusEvent : Event {
  HTTPStatusEvent(std::string type, int status) : Event(std::move(type)), status(status) {}
  int status = 0;
};

}  // namespace platform::events
