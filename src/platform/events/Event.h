#pragma once
// An event delivered by an EventDispatcher: its type name, flags and the
// dispatcher it was sent to. The kinds with extra fields derive from it.

#include <string>

namespace platform::events {

class EventDispatcher;

struct Event {
  explicit Event(std::string type, bool bubbles = false, bool cancelable = false)
      : type(std::move(type)), bubbles(bubbles), cancelable(cancelable) {}
  virtual ~Event() = default;

  std::string type;
  bool bubbles = false;
  bool cancelable = false;
  EventDispatcher* target = nullptr;         // set by dispatchEvent
  EventDispatcher* currentTarget = nullptr;  // set by dispatchEvent

  void preventDefault() { defaultPrevented_ = true; }
  bool isDefaultPrevented() const { return defaultPrevented_; }
  void stopImmediatePropagation() { stopped_ = true; }
  bool isPropagationStopped() const { return stopped_; }

 private:
  bool defaultPrevented_ = false;
  bool stopped_ = false;
};

}  // namespace platform::events
