/*
 * Copies a platform touch event into an object whose fields can be read by name.
 */
#include "input/TouchEvent.h"

#include "core/ClassBuilder.h"
#include "platform/events/TouchEvent.h"

namespace com::tessary::input {

DD_DEFINE_CLASS(TouchEvent, "com.tessary.input.TouchEvent")

void TouchEvent::copyFrom(const platform::events::TouchEvent& e) {
  // Values are taken over unchanged, with no scaling of the stage position.
  type = e.type;
  touchPointID = e.touchPointID;
  stageX = e.stageX;
  stageY = e.stageY;
  isPrimaryTouchPoint = e.isPrimaryTouchPoint;
}

void TouchEvent::registerClass() {
  // Registers the same five fields that copyFrom fills; keep both lists in step.
  core::ClassBuilder<TouchEvent>(staticClass())
      .ctor<>()
      .field("type", &TouchEvent::type)
      .field("touchPointID", &TouchEvent::touchPointID)
      .field("stageX", &TouchEvent::stageX)
      .field("stageY", &TouchEvent::stageY)
      .field("isPrimaryTouchPoint", &TouchEvent::isPrimaryTouchPoint);
}

}  // namespace com::tessary::input
