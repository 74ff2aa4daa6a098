#pragma once
// The dynamic value of the scripting runtime: null, Bool, Int (32-bit), Float
// (double), String or Object. Numbers and Booleans never allocate; strings are
// shared immutable buffers; objects are held by reference, so arrays and maps
// are shared by every holder. Sixteen bytes.
//
// Conversions follow one rule set everywhere (field writes by name, method
// arguments, configuration values):
//   toInt:   Int as is, Float truncated toward zero (NaN and infinities give 0,
//            values outside 32 bits wrap modulo 2^32), Bool 0 or 1, else 0.
//   toFloat: Int or Float as a double, else 0.0.
//   toBool:  true when toInt is non-zero (so 0.5 is false).
// Text forms: "null", "true", "false", integers in decimal, floats as
// printf("%.15g") would print them, with NaN as "NaN" and the infinities as
// "Infinity" and "-Infinity".

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/Ref.h"

namespace core {

// String and Object come last: only they hold a reference.
enum class Kind : uint8_t { Null, Bool, Int, Float, String, Object };

// Truncation toward zero with the wrap-around rule of Dynamic::toInt.
int32_t truncToInt(double v) noexcept;

namespace detail {
struct StringData {
  mutable int32_t refs;
  std::string text;
};
}  // namespace detail

class Dynamic {
 public:
  Dynamic() noexcept : kind_(Kind::Null) { u_.o = nullptr; }
  Dynamic(std::nullptr_t) noexcept : Dynamic() {}
  template <class B, std::enable_if_t<std::is_same_v<B, bool>, int> = 0>
  Dynamic(B b) noexcept : kind_(Kind::Bool) {
    u_.o = nullptr;
    u_.b = b;
  }
  template <class I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>, int> = 0>
  Dynamic(I i) noexcept : kind_(Kind::Int) {
    u_.o = nullptr;
    u_.i = static_cast<int32_t>(i);
  }
  Dynamic(double f) noexcept : kind_(Kind::Float) { u_.f = f; }
  Dynamic(float f) noexcept : Dynamic(static_cast<double>(f)) {}
  Dynamic(const char* s);
  Dynamic(std::string_view s);
  Dynamic(const std::string& s) : Dynamic(std::string_view(s)) {}
  Dynamic(std::string&& s);
  Dynamic(const Object* o) noexcept : kind_(o ? Kind::Object : Kind::Null) {
    u_.o = o;
    if (o) o->addRef();
  }
  template <class T>
  Dynamic(const Ref<T>& r) noexcept : Dynamic(static_cast<const Object*>(r.get())) {}

  Dynamic(const Dynamic& o) noexcept : kind_(o.kind_), u_(o.u_) { retain(); }
  Dynamic(Dynamic&& o) noexcept : kind_(o.kind_), u_(o.u_) { o.kind_ = Kind::Null; }
  Dynamic& operator=(const Dynamic& o) noexcept {
    if (this != &o) {
      o.retain();
      if (kind_ >= Kind::String) releaseValue();
      kind_ = o.kind_;
      u_ = o.u_;
    }
    return *this;
  }
  Dynamic& operator=(Dynamic&& o) noexcept {
    Dynamic(std::move(o)).swap(*this);
    return *this;
  }
  ~Dynamic() {
    if (kind_ >= Kind::String) releaseValue();
  }

  void swap(Dynamic& o) noexcept {
    std::swap(kind_, o.kind_);
    std::swap(u_, o.u_);
  }

  Kind kind() const noexcept { return kind_; }
  bool isNull() const noexcept { return kind_ == Kind::Null; }
  bool isBool() const noexcept { return kind_ == Kind::Bool; }
  bool isInt() const noexcept { return kind_ == Kind::Int; }
  bool isFloat() const noexcept { return kind_ == Kind::Float; }
  bool isNumber() const noexcept { return kind_ == Kind::Int || kind_ == Kind::Float; }
  bool isString() const noexcept { return kind_ == Kind::String; }
  bool isObject() const noexcept { return kind_ == Kind::Object; }

  int32_t toInt() const noexcept {
    if (kind_ == Kind::Int) return u_.i;
    if (kind_ == Kind::Float) return truncToInt(u_.f);
    return kind_ == Kind::Bool && u_.b ? 1 : 0;
  }
  double toFloat() const noexcept {
    if (kind_ == Kind::Float) return u_.f;
    return kind_ == Kind::Int ? u_.i : 0.0;
  }
  bool toBool() const noexcept { return toInt() != 0; }
  // The system's text form (see above); objects give their toString().
  std::string toString() const;

  // The held text; empty for values that are not strings.
  const std::string& asString() const noexcept;
  // The held object or null.
  Object* asObject() const noexcept { return kind_ == Kind::Object ? const_cast<Object*>(u_.o) : nullptr; }
  // True when this value holds exactly that object. The payload is compared
  // first (every constructor fills all its bytes), so identity scans over many
  // values do one compare per value.
  bool holds(const Object* o) const noexcept { return u_.o == o && kind_ == Kind::Object; }
  // The held object when it is a T, else null.
  template <class T>
  T* as() const noexcept {
    Object* o = asObject();
    if constexpr (requires { typename T::ReflectedSelf; }) {
      // An object whose class is exactly T (T declares its own) needs no
      // search through its type's bases.
      if constexpr (std::is_same_v<typename T::ReflectedSelf, T>)
        if (o && &o->getClass() == &T::staticClass()) return static_cast<T*>(o);
    }
    return dynamic_cast<T*>(o);
  }
  template <class T>
  Ref<T> asRef() const noexcept {
    return Ref<T>(as<T>());
  }

  // Equality of the runtime: numbers by value (1 == 1.0), strings by text,
  // Booleans by value, functions by identity of their registration, other
  // objects by identity, null only to null.
  bool operator==(const Dynamic& o) const noexcept;
  // Order of numbers (NaN is unordered: compares as equal to nothing) and of
  // texts; values of other kinds order by kind. Negative, zero or positive.
  friend int compare(const Dynamic& a, const Dynamic& b) noexcept;

 private:
  void retain() const noexcept {
    if (kind_ == Kind::Object)
      u_.o->addRef();
    else if (kind_ == Kind::String)
      ++u_.s->refs;
  }
  void releaseValue() noexcept;

  Kind kind_;
  union U {
    bool b;
    int32_t i;
    double f;
    const Object* o;
    const detail::StringData* s;
  } u_;
};

static_assert(sizeof(Dynamic) <= 32, "Dynamic is copied on hot paths");

int compare(const Dynamic& a, const Dynamic& b) noexcept;

// Text form of a number, as the Dynamic rules give it.
std::string numberToString(double v);

// Parses a whole number the forgiving way scripts expect: leading blanks, an
// optional sign, decimal digits or "0x" and hexadecimal digits; text after the
// number is ignored. Null when no digit is found.
Dynamic parseInt(std::string_view text);
// Parses the longest number at the start of the text (leading blanks skipped):
// sign, digits, fraction, exponent. NaN when there is none.
double parseFloat(std::string_view text);

}  // namespace core
