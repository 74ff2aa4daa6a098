// Input calls: the controls and the mouse as scripts read them, and
// character codes.
#include "behavior/Script.h"
#include "core/ClassBuilder.h"
#include "engine/Engine.h"
#include "input/Input.h"
#include "platform/app/Mouse.h"

namespace com::tessary::behavior {

bool Script::isMouseDown() { return Input::mouseDown; }
bool Script::isMousePressed() { return Input::mousePressed; }
bool Script::isMouseReleased() { return Input::mouseReleased; }
double Script::getMouseX() { return Input::mouseX / Engine::SCALE; }
double Script::getMouseY() { return Input::mouseY / Engine::SCALE; }
double Script::getMouseWorldX() { return (Input::mouseX + Engine::cameraX) / Engine::SCALE; }
double Script::getMouseWorldY() { return (Input::mouseY + Engine::cameraY) / Engine::SCALE; }
double Script::getMousePressedX() { return mpx; }
double Script::getMousePressedY() { return mpy; }
double Script::getMouseReleasedX() { return mrx; }
double Script::getMouseReleasedY() { return mry; }
void Script::showCursor() { platform::app::Mouse::show(); }
void Script::hideCursor() { platform::app::Mouse::hide(); }

std::string Script::charFromCharCode(int32_t code) {
  if (code < 32 || (code >= 127 && code <= 159)) return "";
  const auto c = static_cast<uint32_t>(code);
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return "";
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

void script::registerInputCalls(core::ClassBuilder<Script>& b) {
  using S = Script;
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
      .staticMethod("charFromCharCode", &S::charFromCharCode);
}

}  // namespace com::tessary::behavior
