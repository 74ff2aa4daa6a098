#include "input/JoystickButton.h"

#include <cctype>
#include <string_view>
#include <vector>

#include "core/ClassBuilder.h"

namespace com::tessary {

DD_DEFINE_CLASS(JoystickButton, "com.tessary.JoystickButton")

const core::Ref<core::StringMap> JoystickButton::cacheFromID = core::make<core::StringMap>();

namespace {

// The integer at the start of the text: "0x"/"0X" as its first two characters
// reads hexadecimal digits after them; otherwise blanks are skipped, a sign
// read and decimal digits up to the first other character. No digit: 0.
int32_t readInt(std::string_view s) {
  int64_t v = 0;
  if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    for (size_t i = 2; i < s.size() && std::isxdigit(static_cast<unsigned char>(s[i])); ++i) {
      char c = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i])));
      v = (v * 16 + (c <= '9' ? c - '0' : c - 'a' + 10)) & 0xFFFFFFFF;
    }
    return static_cast<int32_t>(static_cast<uint32_t>(v));
  }
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) v = (v * 10 + (s[i] - '0')) & 0xFFFFFFFF;
  auto u = static_cast<uint32_t>(v);
  return static_cast<int32_t>(negative ? 0u - u : u);
}

// The text up to position end, where a negative end counts back from the end
// of the text.
std::string_view upTo(std::string_view s, std::ptrdiff_t end) {
  if (end < 0) end += static_cast<std::ptrdiff_t>(s.size());
  if (end <= 0) return {};
  return s.substr(0, static_cast<size_t>(end));
}

// The text from position start, where a negative start counts back.
std::string_view from(std::string_view s, std::ptrdiff_t start) {
  if (start < 0) start = std::max<std::ptrdiff_t>(0, start + static_cast<std::ptrdiff_t>(s.size()));
  if (static_cast<size_t>(start) >= s.size()) return {};
  return s.substr(static_cast<size_t>(start));
}

std::ptrdiff_t position(size_t p) { return p == std::string_view::npos ? -1 : static_cast<std::ptrdiff_t>(p); }

std::vector<int32_t> parse(std::string_view id) {
  const int32_t device = readInt(upTo(id, position(id.find(','))));
  if (size_t at = id.find("axis"); at != std::string_view::npos) {
    const std::ptrdiff_t blank = position(id.rfind(' '));
    const int32_t axis = readInt(blank < 0 ? id : from(id, blank + 1));
    const int32_t direction = at > 0 && id[at - 1] == '+' ? 1 : -1;
    return {device, JoystickButton::AXIS, axis, direction};
  }
  if (id.find("hat") != std::string_view::npos) {
    // The second word of the text split at every single blank.
    size_t first = id.find(' ');
    if (first == std::string_view::npos) return {device, JoystickButton::HAT, 0, 0};
    std::string_view rest = id.substr(first + 1);
    std::string_view word = rest.substr(0, rest.find(' '));
    if (word == "down") return {device, JoystickButton::HAT, 1, 1};
    if (word == "left") return {device, JoystickButton::HAT, 0, -1};
    if (word == "right") return {device, JoystickButton::HAT, 0, 1};
    if (word == "up") return {device, JoystickButton::HAT, 1, -1};
    return {device, JoystickButton::HAT, 0, 0};
  }
  // A button: from the last blank (skipped as white space) to the end, or
  // the last character when there is no blank.
  return {device, JoystickButton::BUTTON, readInt(from(id, position(id.rfind(' '))))};
}

}  // namespace

core::Ref<JoystickButton> JoystickButton::fromID(const std::string& id) {
  if (const core::Dynamic* cached = cacheFromID->table().find(id))
    if (auto* button = cached->as<JoystickButton>()) return core::Ref<JoystickButton>(button);
  auto button = core::make<JoystickButton>();
  button->id = id;
  for (int32_t v : parse(id)) button->a->push(core::Dynamic(v));
  cacheFromID->set(id, core::Dynamic(button));
  return button;
}

void JoystickButton::registerClass() {
  core::ClassBuilder<JoystickButton> b(staticClass());
  b.ctor<>()
      .field("id", &JoystickButton::id)
      .field("a", &JoystickButton::a)
      .method("equals", &JoystickButton::equals)
      .staticMethod("fromID", &fromID)
      .staticValue("cacheFromID", [] { return core::Dynamic(cacheFromID); });
  static const std::pair<const char*, int32_t> kConstants[] = {
      {"DEVICE", DEVICE}, {"TYPE", TYPE}, {"AXIS", AXIS}, {"HAT", HAT},   {"BUTTON", BUTTON},
      {"BALL", BALL},     {"UP", UP},     {"DOWN", DOWN}, {"LEFT", LEFT}, {"RIGHT", RIGHT},
  };
  for (const auto& [name, value] : kConstants) b.staticValue(name, [v = value] { return core::Dynamic(v); });
}

}  // namespace com::tessary
