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
#include <cstddef>
#include <new>
#include <span>
#include <type_traits>

#include "core/Dynamic.h"
#include "core/Recycled.h"

namespace core {

using Args = std::span<const Dynamic>;

// The argument at i, or null when the caller passed fewer.
inline const Dynamic& arg(Args a, size_t i) {
  static const Dynamic kNull;
  return i < a.size() ? a[i] : kNull;
}

class Function : public Object, public Recycled<Function> {
  DD_OBJECT(Function)
 public:
  using Fn = std::function<Dynamic(Args)>;

  // Any callable taking Args and returning what converts to a Dynamic. One of
  // up to kInline bytes (a lambda holding a reference and a method, a Fn) is
  // kept inside the function, so a function made and let go of in every step
  // allocates nothing once the first has gone; a larger one is kept on the heap.
  template <class F>
  static Ref<Function> make(F&& fn) {
    return Ref<Function>(new Function(std::forward<F>(fn), nullptr, nullptr));
  }
  // A binding of a method to an object: identity is the pair (target, key).
  template <class F>
  static Ref<Function> bound(const Object* target, const void* key, F&& fn) {
    return Ref<Function>(new Function(std::forward<F>(fn), target, key));
  }

  Function(const Function&) = delete;
  Function& operator=(const Function&) = delete;
  ~Function() override { destroy_(callable()); }

  Dynamic call(Args args) const { return invoke_(callable(), args); }
  template <class... A>
  Dynamic operator()(A&&... a) const {
    if constexpr (sizeof...(A) == 0) {
      return call(Args());
    } else {
      const std::array<Dynamic, sizeof...(A)> values{Dynamic(std::forward<A>(a))...};
      return call(Args(values));
    }
  }

  bool equals(const Function& o) const noexcept {
    return this == &o || (key_ != nullptr && key_ == o.key_ && target_ == o.target_);
  }
  const Object* boundTarget() const noexcept { return target_; }

  std::string toString() const override { return "<function>"; }

  static constexpr size_t kInline = 32;

 private:
  template <class F>
  Function(F&& fn, const Object* target, const void* key) : target_(target), key_(key) {
    using D = std::decay_t<F>;
    if constexpr (sizeof(D) <= kInline && alignof(D) <= alignof(std::max_align_t)) {
      ::new (static_cast<void*>(storage_)) D(std::forward<F>(fn));
      invoke_ = [](void* p, Args a) -> Dynamic { return (*static_cast<D*>(p))(a); };
      destroy_ = [](void* p) noexcept { static_cast<D*>(p)->~D(); };
    } else {
      ::new (static_cast<void*>(storage_)) D*(new D(std::forward<F>(fn)));
      invoke_ = [](void* p, Args a) -> Dynamic { return (**static_cast<D**>(p))(a); };
      destroy_ = [](void* p) noexcept { delete *static_cast<D**>(p); };
    }
  }
  // The callable is called as it was given, not as const (a Fn's target may
  // change its own state).
  void* callable() const noexcept { return const_cast<unsigned char*>(storage_); }

  alignas(std::max_align_t) unsigned char storage_[kInline];
  Dynamic (*invoke_)(void*, Args);
  void (*destroy_)(void*) noexcept;
  const Object* target_;
  const void* key_;
};

}  // namespace core
