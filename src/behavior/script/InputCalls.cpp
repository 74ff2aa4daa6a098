// Input calls: the named controls and the mouse as scripts read them, the
// controls scripts press and release, and character codes. The control
// queries run every step: one lookup of the name, no allocation.
#include "behavior/Script.h"
#include "core/ClassBuilder.h"
#include "engine/Engine.h"
#include "input/Input.h"
#include "platform/app/Mouse.h"

namespace com::tessary::behavior {

bool Script::isMouseDown() { return Input::mouseDown; }
bool Script::isMousePressed() { return Input::mousePressed; }
bool Script::isMouseReleased() { return Input::mouseReleased; }
// The mouse is held in screen pixels and scripts work in game units: pixel 600 at a scale of 2
// reads as 300.
double Script::getMouseX() { return Input::mouseX / Engine::SCALE; }
double Script::getMouseY() { return Input::mouseY / Engine::SCALE; }
// The camera offset is in pixels too, so it is added before the division: mouse 100 and camera 300
// at a scale of 2 give 200.
double Script::getMouseWorldX() { return (Input::mouseX + Engine::cameraX) / Engine::SCALE; }
double Script::getMouseWorldY() { return (Input::mouseY + Engine::cameraY) / Engine::SCALE; }
// The press and release positions are returned as stored, with no division by the scale here.
double Script::getMousePressedX() { return mpx; }
double Script::getMousePressedY() { return mpy; }
double Script::getMouseReleasedX() { return mrx; }
double Script::getMouseReleasedY() { return mry; }
// Either key counts, so scripts need no separate test for keyboards with a command key.
bool Script::isCtrlDown() {
  return Input::check(Engine::INTERNAL_CTRL) || Input::check(Engine::INTERNAL_COMMAND);
}
bool Script::isShiftDown() { return Input::check(Engine::INTERNAL_SHIFT); }
// Takes the same control names as the queries below, and Input handles both.
void Script::simulateKeyPress(const std::string& control) { Input::simulateKeyPress(control); }
void Script::simulateKeyRelease(const std::string& control) { Input::simulateKeyRelease(control); }
bool Script::isKeyDown(const std::string& control) { return Input::check(control); }
bool Script::isKeyPressed(const std::string& control) { return Input::pressed(control); }
bool Script::isKeyReleased(const std::string& control) { return Input::released(control); }
void Script::showCursor() { platform::app::Mouse::show(); }
void Script::hideCursor() { platform::app::Mouse::hide(); }

// Gives the character as UTF-8, one to four bytes, or an empty string for a code that has no
// printable form here.
std::string Script::charFromCharCode(int32_t code) {
  // Drops control characters, tab and line feed among them, and negative codes, so the cast to
  // unsigned below keeps the value.
  if (code < 32 || (code >= 127 && code <= 159)) return "";
  const auto c = static_cast<uint32_t>(code);
  // Codes past the end of Unicode and the surrogate halves have no valid UTF-8 form.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return "";
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    // Two bytes: the first carries the upper 5 bits, the second the lower 6. Code 233 becomes C3
    // A9.
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // Three bytes with 4, 6 and 6 bits: 0x20AC becomes E2 82 AC.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    // Four bytes with 3, 6, 6 and 6 bits: 0x1F600 becomes F0 9F 98 80. The limit checked above
    // keeps the first byte at F4 or below.
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

void script::registerInputCalls(core::ClassBuilder<Script>& b) {
  using S = Script;
  // No defaults are given here, unlike for the filters and images.
  b.staticMethod("isMouseDown", &S::isMouseDown)
      .staticMethod("isMousePressed", &S::isMousePressed)
      .staticMethod("isMouseReleased", &S::isMouseReleased)
      .staticMethod("getMouseX", &S::getMouseX)
      .staticMethod("getMouseY", &S::getMouseY)
      .staticMethod("getMouseWorldX", &S::getMouseWorldX)
      .staticMethod("getMouseWorldY", &S::getMouseWorldY)
      .staticMethod("getMousePressedX", &S::getMousePressedX)
      .staticMethod("getMousePressedY", &S::getMousePressedY)
      .staticMethod("getMouseReleasedX", &S::getMouseReleasedX)
      .staticMethod("getMouseReleasedY", &S::getMouseReleasedY)
      .staticMethod("showCursor", &S::showCursor)
      .staticMethod("hideCursor", &S::hideCursor)
      .staticMethod("charFromCharCode", &S::charFromCharCode)
      .staticMethod("isCtrlDown", &S::isCtrlDown)
      .staticMethod("isShiftDown", &S::isShiftDown)
      .staticMethod("simulateKeyPress", &S::simulateKeyPress)
      .staticMethod("simulateKeyRelease", &S::simulateKeyRelease)
      .staticMethod("isKeyDown", &S::isKeyDown)
      .staticMethod("isKeyPressed", &S::isKeyPressed)
      .staticMethod("isKeyReleased", &S::isKeyReleased);
}

}  // namespace com::tessary::behavior
