/*
 * Copies a platform key event into an object whose fields can be read by name.
 */
#include "input/KeyboardEvent.h"

#include "core/ClassBuilder.h"
#include "platform/events/KeyboardEvent.h"

namespace com::tessary::input {

DD_DEFINE_CLASS(KeyboardEvent, "com.tessary.input.KeyboardEvent")

void KeyboardEvent::copyFrom(const platform::events::KeyboardEvent& e) {
  // Every field is overwritten, so a reused object keeps nothing from the previous event. A new
  // field needs a line here too, or it would hold a stale value.
  type = e.type;
  keyCode = e.keyCode;
  charCode = static_cast<int32_t>(e.charCode);
  shiftKey = e.shiftKey;
  ctrlKey = e.ctrlKey;
  altKey = e.altKey;
  commandKey = e.commandKey;
  keyLocation = e.keyLocation;
}

void KeyboardEvent::registerClass() {
  // A field missing from this list is still copied but can't be reached by name.
  core::ClassBuilder<KeyboardEvent>(staticClass())
      .ctor<>()
      .field("type", &KeyboardEvent::type)
      .field("keyCode", &KeyboardEvent::keyCode)
      .field("charCode", &KeyboardEvent::charCode)
      .field("shiftKey", &KeyboardEvent::shiftKey)
      .field("ctrlKey", &KeyboardEvent::ctrlKey)
      .field("altKey", &KeyboardEvent::altKey)
      .field("commandKey", &KeyboardEvent::commandKey)
      .field("keyLocation", &KeyboardEvent::keyLocation);
}

}  // namespace com::tessary::input
