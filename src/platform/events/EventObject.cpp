/*
 * Makes an event's fields reachable by name; they are copied at construction, so later changes to
 * the Event do not show.
 */
#include "platform/events/EventObject.h"

#include "core/ClassBuilder.h"

namespace platform::events {

DD_DEFINE_CLASS(EventObject, "platform.events.EventObject")

void EventObject::registerClass() {
  core::ClassBuilder<EventObject>(staticClass())
      .field("type", &EventObject::type, true)
      .field("target", &EventObject::target, true)
      .field("currentTarget", &EventObject::currentTarget, true);
}

}  // namespace platform::events
