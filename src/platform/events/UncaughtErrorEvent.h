#pragma once
// "uncaughtError": an exception caught by the application's dispatch guard.
// A listener that calls preventDefault() keeps the frame loop running.

#include <exception>

#include "platform/events/Event.h"

namespace platform::events {

struct UncaughtErrorEvent : Event {
  UncaughtErrorEvent(std::exception_ptr error, std::string text)
      : Event("uncaughtError", false, true), error(std::move(error)), text(std::move(text)) {}
  std::exception_ptr error;
  std::string text;
};

}  // namespace platform::events
