/*
 * Translates between key names and key codes in both directions, and registers the two lookups and
 * the code constants so that they can be reached by name. keyFromName searches one table filled at
 * program start, while nameOfKey works from ranges and a switch and never consults it. The two
 * spell some keys differently, "PAGE_UP" in the table but "PAGE UP" for display, so a displayed
 * name can't always be turned back into its code.
 */
#include "input/Key.h"

#include <utility>

#include "core/ClassBuilder.h"

namespace com::tessary {

namespace {

// Key codes run consecutively within the digits, letters, numpad digits and function keys, so
// loops fill those; the rest are listed. No name occurs twice, so the order of filling doesn't
// matter.
core::Ref<core::StringMap> buildNameTable() {
  auto map = core::make<core::StringMap>();
  // The digit row is stored under NUMBER_ names: "NUMBER_7" gets 48 + 7 = 55, while "NUMPAD_7"
  // below gets 96 + 7 = 103.
  for (int n = 0; n <= 9; ++n) map->set("NUMBER_" + std::to_string(n), core::Dynamic(48 + n));
  for (char c = 'A'; c <= 'Z'; ++c) map->set(std::string(1, c), core::Dynamic(static_cast<int32_t>(c)));
  for (int n = 0; n <= 9; ++n) map->set("NUMPAD_" + std::to_string(n), core::Dynamic(96 + n));
  static const std::pair<const char*, int32_t> kNamed[] = {
      {"NUMPAD_MULTIPLY", 106}, {"NUMPAD_ADD", 107},    {"NUMPAD_ENTER", 108},  {"NUMPAD_SUBTRACT", 109},
      {"NUMPAD_DECIMAL", 110},  {"NUMPAD_DIVIDE", 111},
  };
  for (const auto& [name, code] : kNamed) map->set(name, core::Dynamic(code));
  // The offset is 111 because counting starts at 1: F1 is 112 and F15 is 126.
  for (int n = 1; n <= 15; ++n) map->set("F" + std::to_string(n), core::Dynamic(111 + n));
  static const std::pair<const char*, int32_t> kOthers[] = {
      {"BACKSPACE", 8},     {"TAB", 9},           {"ALTERNATE", 18},     {"ENTER", 13},      {"COMMAND", 15},
      {"SHIFT", 16},        {"CONTROL", 17},      {"BREAK", 19},         {"CAPS_LOCK", 20},  {"NUMPAD", 21},
      {"ESCAPE", 27},       {"SPACE", 32},        {"PAGE_UP", 33},       {"PAGE_DOWN", 34},  {"END", 35},
      {"HOME", 36},         {"LEFT", 37},         {"RIGHT", 39},         {"UP", 38},         {"DOWN", 40},
      {"INSERT", 45},       {"DELETE", 46},       {"NUMLOCK", 144},      {"SEMICOLON", 186}, {"EQUAL", 187},
      {"COMMA", 188},       {"MINUS", 189},       {"PERIOD", 190},       {"SLASH", 191},     {"BACKQUOTE", 192},
      {"LEFTBRACKET", 219}, {"BACKSLASH", 220},   {"RIGHTBRACKET", 221}, {"QUOTE", 222},
  };
  for (const auto& [name, code] : kOthers) map->set(name, core::Dynamic(code));
  return map;
}

// The one-character text of a character code (UTF-8 above 127).
std::string charOf(int32_t code) {
  std::string s;
  if (code < 0x80) {
    s.push_back(static_cast<char>(code));
  } else {
    // Two bytes hold codes up to 0x7FF, and nameOfKey passes at most 255. For 233 the lead byte is
    // 0xC0 | 3 = 0xC3 and the second 0x80 | 0x29 = 0xA9.
    s.push_back(static_cast<char>(0xC0 | (code >> 6)));
    s.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
  return s;
}

}  // namespace

// Built during static initialization, so static initializers in other source files can't rely on
// it being filled yet.
const core::Ref<core::StringMap> Key::keyboardNameMap = buildNameTable();

int32_t Key::keyFromName(const std::string& name) {
  const core::Dynamic* code = keyboardNameMap->table().find(name);
  // No entry has code 0, so 0 always means that the name is unknown.
  return code ? code->toInt() : 0;
}

core::Dynamic Key::nameOfKey(int32_t code) {
  // Must come first: it keeps codes outside 0 to 255 away from charOf, which would turn them into
  // wrong bytes.
  if (code < 0 || code > 255) return core::Dynamic();
  if (code >= 65 && code <= 90) return core::Dynamic(charOf(code));
  // The inverse of the table's offset: 112 - 111 gives "F1".
  if (code >= 112 && code <= 126) return core::Dynamic("F" + std::to_string(code - 111));
  if (code >= 96 && code <= 105) return core::Dynamic("NUMPAD " + std::to_string(code - 96));
  switch (code) {
    case 8: return core::Dynamic("BACKSPACE");
    case 9: return core::Dynamic("TAB");
    case 13: return core::Dynamic("ENTER");
    case 15: return core::Dynamic("COMMAND");
    case 16: return core::Dynamic("SHIFT");
    case 17: return core::Dynamic("CONTROL");
    case 20: return core::Dynamic("CAPS LOCK");
    case 27: return core::Dynamic("ESCAPE");
    case 32: return core::Dynamic("SPACE");
    case 33: return core::Dynamic("PAGE UP");
    case 34: return core::Dynamic("PAGE DOWN");
    case 35: return core::Dynamic("END");
    case 36: return core::Dynamic("HOME");
    case 37: return core::Dynamic("LEFT");
    case 38: return core::Dynamic("UP");
    case 39: return core::Dynamic("RIGHT");
    case 40: return core::Dynamic("DOWN");
    case 45: return core::Dynamic("INSERT");
    case 46: return core::Dynamic("DELETE");
    // Digit-row codes end here as well: 55 gives "7", not the table's "NUMBER_7".
    default: return core::Dynamic(charOf(code));
  }
}

void Key::registerClass() {
  static core::Class cls("com.tessary.Key");
  core::ClassBuilder<core::Object> b(cls);
  b.staticValue("keyboardNameMap", [] { return core::Dynamic(keyboardNameMap); })
      .staticMethod("keyFromName", &keyFromName)
      .staticFunction("nameOfKey", [](core::Args a) { return nameOfKey(core::arg(a, 0).toInt()); });
  static const std::pair<const char*, int32_t> kConstants[] = {
      {"ANY", ANY},
      {"LEFT", LEFT},
      {"UP", UP},
      {"RIGHT", RIGHT},
      {"DOWN", DOWN},
      {"ENTER", ENTER},
      {"CONTROL", CONTROL},
      {"COMMAND", COMMAND},
      {"SPACE", SPACE},
      {"SHIFT", SHIFT},
      {"BACKSPACE", BACKSPACE},
      {"CAPS_LOCK", CAPS_LOCK},
      {"DELETE", DELETE},
      {"END", END},
      {"ESCAPE", ESCAPE},
      {"HOME", HOME},
      {"INSERT", INSERT},
      {"TAB", TAB},
      {"PAGE_DOWN", PAGE_DOWN},
      {"PAGE_UP", PAGE_UP},
      {"LEFT_SQUARE_BRACKET", LEFT_SQUARE_BRACKET},
      {"RIGHT_SQUARE_BRACKET", RIGHT_SQUARE_BRACKET},
      {"NUMPAD_ADD", NUMPAD_ADD},
      {"NUMPAD_DECIMAL", NUMPAD_DECIMAL},
      {"NUMPAD_DIVIDE", NUMPAD_DIVIDE},
      {"NUMPAD_ENTER", NUMPAD_ENTER},
      {"NUMPAD_MULTIPLY", NUMPAD_MULTIPLY},
      {"NUMPAD_SUBTRACT", NUMPAD_SUBTRACT},
  };
  // The value is copied into each lambda, so the lambda doesn't depend on the loop variable after
  // the loop has moved on.
  for (const auto& [name, value] : kConstants) b.staticValue(name, [v = value] { return core::Dynamic(v); });
  // The cast makes the constant a number, 65 for A, rather than a character.
  for (char c = 'A'; c <= 'Z'; ++c) b.staticValue(std::string(1, c), [c] { return core::Dynamic(int32_t(c)); });
  for (int n = 1; n <= 15; ++n) b.staticValue("F" + std::to_string(n), [n] { return core::Dynamic(111 + n); });
  for (int n = 0; n <= 9; ++n) {
    // Registered as DIGIT_, although the name table calls the same codes NUMBER_.
    b.staticValue("DIGIT_" + std::to_string(n), [n] { return core::Dynamic(48 + n); });
    b.staticValue("NUMPAD_" + std::to_string(n), [n] { return core::Dynamic(96 + n); });
  }
}

}  // namespace com::tessary
