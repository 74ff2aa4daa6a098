#pragma once
// A callable value with dynamic arguments. Functions have identity: a plain
// function equals only itself; a bound method equals every other binding of
// the same method to the same object, so a listener list can find and remove
// the binding it was given even when the method was read by name twice.
//
//   auto f = core::Function::make([](core::Args a) { return core::Dynamic(a.size()); });
//   f->call({});          // or (*f)(1, "two")

#include <array>
#include <functional>
#include <span>

#include "core/Dynamic.h"

namespace core {

using Args = std::span<const Dynamic>;

// The argument at i, or null when the caller passed fewer.
inline const Dynamic& arg(Args a, size_t i) {
  static const Dynamic kNull;
  return i < a.size() ? a[i] : kNull;
}

class Function : public Object {
  DD_OBJECT(Function)
 public:
  using Fn = std::function<Dynamic(Args)>;

  static Ref<Function> make(Fn fn);
  // A binding of a method to an object: identity is the pair (target, key).
  static Ref<Function> bound(const Object* target, const void* key, Fn fn);

  Dynamic call(Args args) const { return fn_(args); }
  template <class... A>
  Dynamic operator()(A&&... a) const {
    if constexpr (sizeof...(A) == 0) {
      return fn_(Args());
    } else {
      const std::array<Dynamic, sizeof...(A)> values{Dynamic(std::forward<A>(a))...};
      return fn_(Args(values));
    }
  }

  bool equals(const Function& o) const noexcept {
    return this == &o || (key_ != nullptr && key_ == o.key_ && target_ == o.target_);
  }
  const Object* boundTarget() const noexcept { return target_; }

  std::string toString() const override { return "<function>"; }

 private:
  explicit Function(Fn fn, const Object* target = nullptr, const void* key = nullptr)
      : fn_(std::move(fn)), target_(target), key_(key) {}

  Fn fn_;
  const Object* target_;
  const void* key_;
};

}  // namespace core
