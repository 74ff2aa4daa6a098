#pragma once
// A touch event as the multi-touch listeners and Input.multiTouchPoints see
// it: the touch point's identifier and stage position, reachable by name.

#include <cstdint>
#include <string>

#include "core/Object.h"

namespace platform::events {
struct TouchEvent;
}

namespace com::tessary::input {

class TouchEvent : public core::Object {
  DD_OBJECT(TouchEvent)
 public:
  std::string type;
  int32_t touchPointID = 0;
  double stageX = 0;
  double stageY = 0;
  bool isPrimaryTouchPoint = false;

  void copyFrom(const platform::events::TouchEvent& e);
};

}  // namespace com::tessary::input
