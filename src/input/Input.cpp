#include "input/Input.h"

#include "core/ClassBuilder.h"

namespace com::tessary {

double Input::mouseX = 0;
double Input::mouseY = 0;
bool Input::mouseWheel = false;
int32_t Input::mouseWheelDelta = 0;
bool Input::mouseDown = false;
bool Input::mousePressed = false;
bool Input::mouseReleased = false;
bool Input::rightMouseDown = false;
bool Input::rightMousePressed = false;
bool Input::rightMouseReleased = false;
bool Input::middleMouseDown = false;
bool Input::middleMousePressed = false;
bool Input::middleMouseReleased = false;
double Input::accelX = 0;
double Input::accelY = 0;
double Input::accelZ = 0;
core::Ref<core::StringMap> Input::multiTouchPoints;
int32_t Input::numTouches = 0;
bool Input::swipedUp = false;
bool Input::swipedDown = false;
bool Input::swipedLeft = false;
bool Input::swipedRight = false;

void Input::registerClass() {
  static core::Class cls("com.tessary.Input");
  core::ClassBuilder<core::Object>(cls)
      .staticField("mouseX", &mouseX)
      .staticField("mouseY", &mouseY)
      .staticField("mouseWheel", &mouseWheel)
      .staticField("mouseWheelDelta", &mouseWheelDelta)
      .staticField("mouseDown", &mouseDown)
      .staticField("mousePressed", &mousePressed)
      .staticField("mouseReleased", &mouseReleased)
      .staticField("rightMouseDown", &rightMouseDown)
      .staticField("rightMousePressed", &rightMousePressed)
      .staticField("rightMouseReleased", &rightMouseReleased)
      .staticField("middleMouseDown", &middleMouseDown)
      .staticField("middleMousePressed", &middleMousePressed)
      .staticField("middleMouseReleased", &middleMouseReleased)
      .staticField("accelX", &accelX)
      .staticField("accelY", &accelY)
      .staticField("accelZ", &accelZ)
      .staticField("multiTouchPoints", &multiTouchPoints)
      .staticField("numTouches", &numTouches)
      .staticField("swipedUp", &swipedUp)
      .staticField("swipedDown", &swipedDown)
      .staticField("swipedLeft", &swipedLeft)
      .staticField("swipedRight", &swipedRight);
}

}  // namespace com::tessary
