#pragma once
// The static input state of the game and the named controls. Controls are
// bound to key codes and gamepad inputs; the platform's keyboard, mouse,
// touch, swipe and gamepad handlers change them between frames, the logic
// step reads them, and update() closes every step, so each press or release
// is seen by exactly the next step. Static members only. Input owns every
// control, the key and gamepad state and its listener registrations on the
// stage, the root display object and the gamepads.

#include <cstdint>
#include <string>

#include "core/Maps.h"

namespace platform::app {
class Joystick;
}
namespace platform::events {
class SwipeRecognizer;
struct KeyboardEvent;
struct TouchEvent;
}  // namespace platform::events

namespace com::tessary {

class Control;

class Input {
 public:
  // ---- pointer, touch, swipe and accelerometer ----
  // Pointer position in root pixels (game units times Engine::SCALE),
  // sampled once per step.
  static double mouseX;
  static double mouseY;
  // A wheel event has arrived (until the next reset).
  static bool mouseWheel;
  // Delta of the last wheel event; 0 after each step.
  static int32_t mouseWheelDelta;
  // Held / went down / went up since the last step, per button.
  static bool mouseDown;
  static bool mousePressed;
  static bool mouseReleased;
  static bool rightMouseDown;
  static bool rightMousePressed;
  static bool rightMouseReleased;
  static bool middleMouseDown;
  static bool middleMousePressed;
  static bool middleMouseReleased;
  // The last accelerometer reading.
  static double accelX;
  static double accelY;
  static double accelZ;
  // Touch point identifier, in decimal, to its latest touch event; null
  // where the platform has no touch events.
  static core::Ref<core::StringMap> multiTouchPoints;
  static int32_t numTouches;
  // A swipe in that direction was reported by the last step.
  static bool swipedUp;
  static bool swipedDown;
  static bool swipedLeft;
  static bool swipedRight;

  // ---- controls, keys and gamepads ----
  static bool _enabled;
  // The swipe recogniser over the engine's root display object, or null.
  static platform::events::SwipeRecognizer* _gestureAgent;
  // The swipe waiting for the next step: -1 none, 0 left, 1 right, 2 up, 3 down.
  static int32_t _swipeDirection;
  // Dead zone of every analog axis.
  static double _joySensitivity;
  // Device id to [hat x, hat y] (-1 left or up, 0, 1 right or down).
  static core::Ref<core::IntMap> _joyHatState;
  // Device id to one state per axis: -1, 0 or 1.
  static core::Ref<core::IntMap> _joyAxisState;
  // Device id to the last raw value per axis.
  static core::Ref<core::IntMap> _joyAxisPressure;
  // Device id to held flags per button.
  static core::Ref<core::IntMap> _joyButtonState;
  // Held flags by key code; missing entries are not held.
  static core::Ref<core::Array> _key;
  // Controls whose pressed and released flags the next update clears.
  static core::Ref<core::Array> _controlsToReset;
  // Control name to control.
  static core::Ref<core::StringMap> _controlMap;
  // Key code to the one control bound to it.
  static core::Ref<core::IntMap> _keyControlMap;
  // Gamepad input identifier to the one control bound to it.
  static core::Ref<core::StringMap> _joyControlMap;

  // ---- binding ----
  // Creates the control, or drops every binding of the existing one, then
  // binds each key code with mapKey.
  static void define(const std::string& name, const core::Ref<core::Array>& keyCodes);
  static void mapKey(int32_t keyCode, const std::string& name);
  static void unmapKey(int32_t keyCode);
  // The control's own key list (not a copy); null for an undefined name.
  static core::Ref<core::Array> getKeys(const std::string& name);
  // Drops every key and gamepad binding and releases the control; it stays defined.
  static void unmapControl(const std::string& name);
  static void unmapKeyboardFromControl(const std::string& name);

  // ---- queries and simulated input ----
  static bool check(const std::string& name);
  static bool pressed(const std::string& name);
  static bool released(const std::string& name);
  static double getButtonPressure(const std::string& name);
  static void simulateKeyPress(const std::string& name);
  static void simulateKeyRelease(const std::string& name);

  // ---- control state ----
  static void controlPressed(Control* control, double pressure);
  static void controlReleased(Control* control);
  // Recomputes the control's pressure from everything bound to it and
  // presses or releases it accordingly.
  static void controlStateUpdated(Control* control);

  // ---- life cycle ----
  // Builds the controls of Config::keys, in document order.
  static void loadInputConfig();
  // Installs the stage, gamepad and swipe listeners, once until a reset.
  static void enable();
  static void enableJoystick() {}
  // The end of a logic step.
  static void update();
  // Removes every listener and returns every static to its start value.
  static void resetStatics();

  // ---- keyboard, mouse, touch and swipe handlers ----
  static void onKeyDown(const platform::events::KeyboardEvent& event);
  static void onKeyUp(const platform::events::KeyboardEvent& event);
  static void onMouseDown();
  static void onMouseUp();
  static void onRightMouseDown();
  static void onRightMouseUp();
  static void onMiddleMouseDown();
  static void onMiddleMouseUp();
  static void onMouseWheel(int32_t delta);
  static void onTouchBegin(const platform::events::TouchEvent& event);
  static void onTouchMove(const platform::events::TouchEvent& event);
  static void onTouchEnd(const platform::events::TouchEvent& event);
  // A swipe whose direction is the point (x, y).
  static void onSwipe(double x, double y);

  // ---- gamepads ----
  static void onJoystickConnected(platform::app::Joystick* gamepad);
  static void onJoyAxisMove(platform::app::Joystick* gamepad, int32_t axis, double value);
  static void onJoyHatMove(platform::app::Joystick* gamepad, int32_t hat, int32_t position);
  static void onJoyButtonDown(platform::app::Joystick* gamepad, int32_t button);
  static void onJoyButtonUp(platform::app::Joystick* gamepad, int32_t button);
  static void onJoyBallMove(platform::app::Joystick*, int32_t, double, double) {}
  static void joyPress(const std::string& id, double pressure);
  static void joyRelease(const std::string& id);
  static void mapJoystickButton(const std::string& id, const std::string& name);
  static void unmapJoystickButton(const std::string& id);
  static void unmapJoystickFromControl(const std::string& name);
  static void setJoySensitivity(double deadZone) { _joySensitivity = deadZone; }
  static void saveJoystickConfig(const std::string& name);
  static void loadJoystickConfig(const std::string& name);
  static void clearJoystickConfig();

  static void registerClass();
};

}  // namespace com::tessary
