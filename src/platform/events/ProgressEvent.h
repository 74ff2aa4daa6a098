/*
 * Carries two byte counts as doubles, which hold whole numbers exactly up to 2^53.
 */
#pragma once
// "progress" of a load.

#include "platform/events/Event.h"

namespace platform::events {

struct ProgressEvent : Event {
  ProgressEvent(std::string type, double loaded, double total)
      : Event(std::move(type)), bytesLoaded(loaded), bytesTotal(total) {}
  double bytesLoaded = 0, bytesTotal = 0;
};

}  // namespace platform::events
