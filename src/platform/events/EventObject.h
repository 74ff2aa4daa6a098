#pragma once
// An event handed to script code as an object reachable by name: its type and
// the dispatcher it was sent to. Keeps the dispatcher alive while it is held,
// so a completion callback can still read its loader's data afterwards.

#include <string>

#include "core/Object.h"
#include "core/Ref.h"
#include "platform/events/Event.h"
#include "platform/events/EventDispatcher.h"

namespace platform::events {

class EventObject : public core::Object {
  DD_OBJECT(EventObject)
 public:
  explicit EventObject(const Event& event)
      : type(event.type), target(event.target), currentTarget(event.currentTarget) {}

  std::string type;
  core::Ref<EventDispatcher> target;
  core::Ref<EventDispatcher> currentTarget;

  std::string toString() const override { return "[Event type=\"" + type + "\"]"; }
};

}  // namespace platform::events
