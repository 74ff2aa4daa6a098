#pragma once
// A keyboard event as the any-key listeners receive it: the platform event's
// key code, character code, modifiers and key location, reachable by name.
// Input reuses one object while no listener keeps it.

#include <cstdint>
#include <string>

#include "core/Object.h"

namespace platform::events {
struct KeyboardEvent;
}

namespace com::tessary::input {

class KeyboardEvent : public core::Object {
  DD_OBJECT(KeyboardEvent)
 public:
  std::string type;
  int32_t keyCode = 0;
  int32_t charCode = 0;
  bool shiftKey = false;
  bool ctrlKey = false;
  bool altKey = false;
  bool commandKey = false;
  int32_t keyLocation = 0;

  void copyFrom(const platform::events::KeyboardEvent& e);
};

}  // namespace com::tessary::input
