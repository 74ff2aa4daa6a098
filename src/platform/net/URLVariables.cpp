/*
 * Converts between form-encoded text and an ordered list of pairs. decode() splits first and
 * unescapes each piece afterwards, so an escaped "&" or "=" inside a value is not taken for a
 * separator; toString() escapes each piece before joining.
 */
#include "platform/net/URLVariables.h"

namespace platform::net {

namespace {
// Returns 0 to 15, or -1 for a character that is no hex digit: 'B' gives 11.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::string URLVariables::encodeComponent(std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  // Unsigned, so that bytes of 128 and above give a table index of 8 to 15 below, not a negative
  // one. Each byte is escaped on its own.
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '*') {
      out.push_back(static_cast<char>(c));
    } else if (c == ' ') {
      out.push_back('+');
    } else {
      out.push_back('%');
      // High half first: "&" is 0x26, so 2 and 6 give "%26".
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 15]);
    }
  }
  return out;
}

std::string URLVariables::decodeComponent(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      out.push_back(' ');
    } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
      // "%2B" gives 2 * 16 + 11 = 43, a literal plus.
      out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
      i += 2;
    } else {
      out.push_back(c);  // a stray "%" stays as it is
    }
  }
  return out;
}

void URLVariables::decode(std::string_view source) {
  while (!source.empty()) {
    size_t amp = source.find('&');
    std::string_view pair = source.substr(0, amp);
    source = amp == std::string_view::npos ? std::string_view() : source.substr(amp + 1);
    // Skips the gap in "a=1&&b=2". A pair without "=" is kept with an empty value, and "x=1=2"
    // gives x the value "1=2".
    if (pair.empty()) continue;
    size_t eq = pair.find('=');
    std::string_view name = pair.substr(0, eq);
    std::string_view value = eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1);
    set(decodeComponent(name), decodeComponent(value));
  }
}

std::string URLVariables::toString() const {
  std::string out;
  for (const auto& [name, value] : entries_) {
    // Each entry writes at least its "=", so out is empty only before the first one, even when a
    // name is empty.
    if (!out.empty()) out.push_back('&');
    out += encodeComponent(name);
    out.push_back('=');
    out += encodeComponent(value);
  }
  return out;
}

void URLVariables::set(std::string_view name, std::string_view value) {
  for (auto& e : entries_) {
    if (e.first == name) {
      e.second = value;
      return;
    }
  }
  entries_.emplace_back(std::string(name), std::string(value));
}

// The pointer refers into entries_, so a later set() that adds a name can invalidate it.
const std::string* URLVariables::get(std::string_view name) const {
  for (const auto& e : entries_)
    if (e.first == name) return &e.second;
  return nullptr;
}

}  // namespace platform::net
