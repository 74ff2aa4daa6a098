/*
 * Exposes a control's name, bindings and state to the class registry as plain fields, and lets an
 * instance be built from a single string, its name.
 */
#include "input/Control.h"

#include "core/ClassBuilder.h"

namespace com::tessary {

DD_DEFINE_CLASS(Control, "com.tessary.Control")

void Control::registerClass() {
  core::ClassBuilder<Control>(staticClass())
      .ctor<std::string>()
      .field("name", &Control::name)
      .field("keys", &Control::keys)
      .field("buttons", &Control::buttons)
      .field("pressed", &Control::pressed)
      .field("released", &Control::released)
      .field("down", &Control::down)
      .field("pressure", &Control::pressure);
}

}  // namespace com::tessary
