/*
 * Carries the heavier half of the dynamic value: shared strings, text forms, equality, ordering
 * and the parsing of numbers. The constructors here start a string buffer with one reference,
 * copies made in the header add to it, and releaseValue takes one away. Integers outside 32 bits
 * wrap modulo 2^32 in both truncToInt and parseInt.
 */
#include "core/Dynamic.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/Function.h"

namespace core {

namespace {
// asString returns a reference, so values that are not strings need a text that outlives the call.
const std::string kEmpty;

const detail::StringData* newString(std::string&& s) {
  return new detail::StringData{1, std::move(s)};
}
}  // namespace

Dynamic::Dynamic(const char* s) : kind_(s ? Kind::String : Kind::Null) {
  if (s)
    u_.s = newString(std::string(s));
  else
    u_.o = nullptr;
}

Dynamic::Dynamic(std::string_view s) : kind_(Kind::String) { u_.s = newString(std::string(s)); }

Dynamic::Dynamic(std::string&& s) : kind_(Kind::String) { u_.s = newString(std::move(s)); }

// kind_ and u_ stay as they were, so the caller must overwrite them or be the destructor; a second
// call would drop the same reference twice.
void Dynamic::releaseValue() noexcept {
  if (kind_ == Kind::Object) {
    u_.o->release();
  } else if (kind_ == Kind::String) {
    if (--u_.s->refs == 0) delete u_.s;
  }
}

int32_t truncToInt(double v) noexcept {
  // The open bounds admit fractions that truncate into range, such as -2147483648.5. NaN fails
  // both tests; casting a double beyond the range would be undefined.
  if (v > -2147483649.0 && v < 2147483648.0) return static_cast<int32_t>(v);  // truncates toward zero
  if (!std::isfinite(v)) return 0;
  double t = std::trunc(v);
  // Outside 32 bits: keep the low 32 bits of the integer part.
  double m = std::fmod(t, 4294967296.0);
  // fmod keeps the sign of t: -3000000000 stays negative and becomes 1294967296 here, which fits
  // uint32_t. 4294967301 needs no shift and gives 5.
  if (m < 0) m += 4294967296.0;
  return static_cast<int32_t>(static_cast<uint32_t>(m));
}

std::string numberToString(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}

std::string Dynamic::toString() const {
  switch (kind_) {
    case Kind::Null:
      return "null";
    case Kind::Bool:
      return u_.b ? "true" : "false";
    case Kind::Int:
      return std::to_string(u_.i);
    case Kind::Float:
      return numberToString(u_.f);
    case Kind::String:
      return u_.s->text;
    case Kind::Object:
      return u_.o->toString();
  }
  return "null";
}

const std::string& Dynamic::asString() const noexcept { return kind_ == Kind::String ? u_.s->text : kEmpty; }

bool Dynamic::operator==(const Dynamic& o) const noexcept {
  if (isNumber() && o.isNumber()) {
    if (kind_ == Kind::Int && o.kind_ == Kind::Int) return u_.i == o.u_.i;
    // Every int32_t fits a double exactly, so mixed kinds compare without loss; NaN equals
    // nothing, itself included.
    return toFloat() == o.toFloat();
  }
  if (kind_ != o.kind_) return false;
  switch (kind_) {
    case Kind::Null:
      return true;
    case Kind::Bool:
      return u_.b == o.u_.b;
    case Kind::String:
      return u_.s == o.u_.s || u_.s->text == o.u_.s->text;
    case Kind::Object: {
      if (u_.o == o.u_.o) return true;
      // Two bindings of one method are distinct objects, so the pointer test alone would miss
      // them. When either side is no Function, g is null.
      auto* f = dynamic_cast<const Function*>(u_.o);
      auto* g = f ? dynamic_cast<const Function*>(o.u_.o) : nullptr;
      return g && f->equals(*g);
    }
    default:
      return false;
  }
}

int compare(const Dynamic& a, const Dynamic& b) noexcept {
  if (a.isNumber() && b.isNumber()) {
    double x = a.toFloat(), y = b.toFloat();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  if (a.isString() && b.isString()) {
    int c = a.asString().compare(b.asString());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  // Kinds rank in enum order, so true sorts before the Int 0, and a string before an object.
  if (a.kind() != b.kind()) return static_cast<int>(a.kind()) < static_cast<int>(b.kind()) ? -1 : 1;
  if (a.isBool()) return static_cast<int>(a.toBool()) - static_cast<int>(b.toBool());
  if (a.isObject()) {
    auto pa = reinterpret_cast<uintptr_t>(a.asObject()), pb = reinterpret_cast<uintptr_t>(b.asObject());
    return pa < pb ? -1 : (pa > pb ? 1 : 0);
  }
  return 0;
}

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

size_t skipBlanks(std::string_view t) {
  size_t i = 0;
  while (i < t.size() && isBlank(t[i])) ++i;
  return i;
}
}  // namespace

Dynamic parseInt(std::string_view text) {
  size_t i = skipBlanks(text);
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int base = 10;
  // The prefix alone supplies no digit, so "0x" gives null. A leading zero without x changes
  // nothing: "010" is 10.
  if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  uint64_t value = 0;
  size_t digits = 0;
  for (; i < text.size(); ++i, ++digits) {
    char c = text[i];
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      break;
    // Masking at each digit keeps the product inside 64 bits however long the text is;
    // "4294967297" ends as 1.
    value = (value * base + d) & 0xFFFFFFFFull;  // wraps like the Int conversion
  }
  if (digits == 0) return Dynamic();
  auto v = static_cast<int32_t>(static_cast<uint32_t>(value));
  // Negating as unsigned lets "-2147483648" through without signed overflow.
  return Dynamic(negative ? static_cast<int32_t>(0u - static_cast<uint32_t>(v)) : v);
}

double parseFloat(std::string_view text) {
  size_t start = skipBlanks(text);
  size_t i = start;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  size_t intDigits = 0, fracDigits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++intDigits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++fracDigits;
  }
  // A lone sign or point is no number, while "5." and ".5" both pass.
  if (intDigits + fracDigits == 0) return std::numeric_limits<double>::quiet_NaN();
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '-' || text[j] == '+')) ++j;
    size_t expDigits = 0;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j, ++expDigits;
    // An exponent without digits stays outside the number, so "2e+" reads as 2.
    if (expDigits) i = j;
  }
  std::string_view num = text.substr(start, i - start);
  // from_chars accepts a leading minus but no plus.
  if (!num.empty() && num[0] == '+') num.remove_prefix(1);
  double v = 0;
  auto res = std::from_chars(num.data(), num.data() + num.size(), v);
  if (res.ec == std::errc::result_out_of_range) {
    // from_chars leaves v untouched on overflow; give the infinity or zero it means.
    bool neg = !num.empty() && num[0] == '-';
    bool tiny = num.find_first_of("eE") != std::string_view::npos &&
                num.find('-', num.find_first_of("eE")) != std::string_view::npos;
    return tiny ? (neg ? -0.0 : 0.0) : (neg ? -HUGE_VAL : HUGE_VAL);
  }
  if (res.ec != std::errc()) return std::numeric_limits<double>::quiet_NaN();
  return v;
}

}  // namespace core
