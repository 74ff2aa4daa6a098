#pragma once
// The engine's keyboard vocabulary: the names the configuration's control
// map uses for key codes, the named key-code constants, and the display name
// of a code. Static members only; the name table is built once at program
// start and never changes (reloads keep it).

#include <cstdint>
#include <string>

#include "core/Dynamic.h"
#include "core/Maps.h"

namespace com::tessary {

class Key {
 public:
  // Key name (exact, case-sensitive) to key code; 101 entries.
  static const core::Ref<core::StringMap> keyboardNameMap;

  static constexpr int32_t ANY = -1;
  static constexpr int32_t LEFT = 37, UP = 38, RIGHT = 39, DOWN = 40;
  static constexpr int32_t ENTER = 13, CONTROL = 17, COMMAND = 15, SPACE = 32, SHIFT = 16;
  static constexpr int32_t BACKSPACE = 8, CAPS_LOCK = 20, DELETE = 46, END = 35, ESCAPE = 27;
  static constexpr int32_t HOME = 36, INSERT = 45, TAB = 9, PAGE_DOWN = 34, PAGE_UP = 33;
  static constexpr int32_t LEFT_SQUARE_BRACKET = 219, RIGHT_SQUARE_BRACKET = 221;
  static constexpr int32_t A = 65, B = 66, C = 67, D = 68, E = 69, F = 70, G = 71, H = 72, I = 73, J = 74, K = 75,
                           L = 76, M = 77, N = 78, O = 79, P = 80, Q = 81, R = 82, S = 83, T = 84, U = 85, V = 86,
                           W = 87, X = 88, Y = 89, Z = 90;
  static constexpr int32_t F1 = 112, F2 = 113, F3 = 114, F4 = 115, F5 = 116, F6 = 117, F7 = 118, F8 = 119, F9 = 120,
                           F10 = 121, F11 = 122, F12 = 123, F13 = 124, F14 = 125, F15 = 126;
  static constexpr int32_t DIGIT_0 = 48, DIGIT_1 = 49, DIGIT_2 = 50, DIGIT_3 = 51, DIGIT_4 = 52, DIGIT_5 = 53,
                           DIGIT_6 = 54, DIGIT_7 = 55, DIGIT_8 = 56, DIGIT_9 = 57;
  static constexpr int32_t NUMPAD_0 = 96, NUMPAD_1 = 97, NUMPAD_2 = 98, NUMPAD_3 = 99, NUMPAD_4 = 100,
                           NUMPAD_5 = 101, NUMPAD_6 = 102, NUMPAD_7 = 103, NUMPAD_8 = 104, NUMPAD_9 = 105;
  static constexpr int32_t NUMPAD_ADD = 107, NUMPAD_DECIMAL = 110, NUMPAD_DIVIDE = 111;
  static constexpr int32_t NUMPAD_ENTER = 108, NUMPAD_MULTIPLY = 106, NUMPAD_SUBTRACT = 109;

  // The code the table holds for the name; 0 for a name it lacks.
  static int32_t keyFromName(const std::string& name);
  // A name to show for the code: letters, "F1".."F15", "NUMPAD 0".."NUMPAD 9",
  // the fixed names, else the one character of that code up to 255; null
  // above 255 and for negative codes.
  static core::Dynamic nameOfKey(int32_t code);

  static void registerClass();
};

}  // namespace com::tessary
