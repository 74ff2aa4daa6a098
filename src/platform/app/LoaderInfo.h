#pragma once
// The root load record: bytes loaded and total, "progress" and "complete"
// events, and the dispatcher of "uncaughtError". Owns that dispatcher.

#include "core/Ref.h"
#include "platform/events/EventDispatcher.h"

namespace platform::app {

class LoaderInfo : public events::EventDispatcher {
  DD_OBJECT(LoaderInfo)
 public:
  LoaderInfo() : uncaught_(core::make<events::EventDispatcher>()) {}

  double bytesLoaded = 0;
  double bytesTotal = 0;
  bool complete() const { return bytesTotal <= 0 || bytesLoaded >= bytesTotal; }
  events::EventDispatcher& uncaughtErrorEvents() { return *uncaught_; }

 private:
  core::Ref<events::EventDispatcher> uncaught_;
};

}  // namespace platform::app
