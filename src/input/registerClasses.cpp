/*
 * Makes the seven input classes reachable by name by running each class's own registerClass in
 * turn. A class left out here has its registerClass skipped by this start-up step.
 */
#include "input/registerClasses.h"

#include "input/Control.h"
#include "input/Input.h"
#include "input/Joystick.h"
#include "input/JoystickButton.h"
#include "input/Key.h"
#include "input/KeyboardEvent.h"
#include "input/TouchEvent.h"

namespace com::tessary::input {

void registerClasses() {
  Key::registerClass();
  JoystickButton::registerClass();
  Control::registerClass();
  KeyboardEvent::registerClass();
  TouchEvent::registerClass();
  Input::registerClass();
  models::Joystick::registerClass();
}

}  // namespace com::tessary::input
