#pragma once
// A named control: the key codes and gamepad inputs bound to it and its
// state (down, went down or up since the last logic step, pressure). Only
// Input creates controls and changes them; everyone else reads them through
// Input's queries.

#include <string>

#include "core/Array.h"

namespace com::tessary {

class Control : public core::Object {
  DD_OBJECT(Control)
 public:
  explicit Control(std::string name = "") : name(std::move(name)) {}

  std::string name;
  // Key codes bound to the control, in binding order.
  core::Ref<core::Array> keys = core::make<core::Array>();
  // The JoystickButton objects bound to the control, in binding order.
  core::Ref<core::Array> buttons = core::make<core::Array>();
  bool pressed = false;
  bool released = false;
  bool down = false;
  // 0 while up; 1 when a key, button or hat direction holds it; the axis
  // reading's absolute value when an axis holds it.
  double pressure = 0;

  std::string toString() const override { return name; }
};

}  // namespace com::tessary
