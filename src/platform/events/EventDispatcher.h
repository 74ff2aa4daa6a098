#pragma once
// Keeps listeners by event type and delivers events to them at this target
// (there are no capture or bubble phases). Owns its listener callables.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Object.h"
#include "platform/events/Event.h"

namespace platform::events {

using ListenerId = uint64_t;

class EventDispatcher : public core::Object {
  DD_OBJECT(EventDispatcher)
 public:
  using Listener = std::function<void(Event&)>;

  EventDispatcher() = default;
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;

  // Every call makes a new registration. useCapture is stored only.
  ListenerId addEventListener(const std::string& type, Listener fn, bool useCapture = false, int priority = 0);
  // False when the id is unknown.
  bool removeEventListener(ListenerId id);
  void removeAllEventListeners(const std::string& type);
  bool hasEventListener(const std::string& type) const;

  // Calls the listeners of the event's type, higher priority first, equal
  // priorities in registration order, over the list as it stood at the start;
  // listeners removed meanwhile are skipped. Exceptions propagate. Returns
  // !isDefaultPrevented().
  bool dispatchEvent(Event& event);

 private:
  struct Entry {
    ListenerId id;
    int priority;
    bool useCapture;
    bool removed = false;
    Listener fn;
  };
  struct TypeList {
    std::string type;
    std::vector<std::shared_ptr<Entry>> entries;
  };
  TypeList* find(const std::string& type);
  const TypeList* find(const std::string& type) const;

  std::vector<TypeList> lists_;
  std::vector<std::shared_ptr<Entry>> snapshot_;  // reused by non-nested dispatches
  int dispatchDepth_ = 0;
};

}  // namespace platform::events
