// The object form of a plain value type (a point, a rectangle, a matrix of the
// display kit): a handle that scripts hold and reach by name. It owns its value,
// or refers to storage inside another object and keeps that owner alive, or
// refers to storage that lives as long as the process (a class's static). Writes
// through the handle reach the storage.
//
//   auto own = core::make<ValueRef<Matrix>>(Matrix());                  // owns its matrix
//   auto view = ValueRef<Matrix>::into(actor, &actor->drawMatrix);      // the actor's own matrix
//   auto fixed = core::make<ValueRef<Rectangle>>(&Utils::rect, nullptr); // a static's storage
//   auto vertex = ValueRef<B2Vec2>::located(poly, [p = poly.get(), i] { return &p->m_vertices[i]; });
//                                                                      // found anew on each access
//
// T declares `static core::Class& staticClass()`: the handle answers that class,
// so the value reads by name under its own dotted name ("platform.geom.Matrix"),
// and ClassBuilder::computed gives `T::staticClass()` to a handle-typed member,
// whose writes then take handles of that value type only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "core/Class.h"
#include "core/Object.h"
#include "core/Ref.h"

namespace core {

template <class T>
class ValueRef : public Object {
 public:
  using Locate = std::function<T*()>;

  ValueRef() : own_(std::in_place), ptr_(&*own_) {}
  explicit ValueRef(const T& value) : own_(value), ptr_(&*own_) {}
  // owner keeps the storage alive; null for storage of the process's life.
  ValueRef(T* storage, Ref<Object> owner) : ptr_(storage), owner_(std::move(owner)) {}
  // Storage found anew on every access (an array element that may move).
  ValueRef(Locate locate, Ref<Object> owner) : locate_(std::move(locate)), owner_(std::move(owner)) {}
  ValueRef(const ValueRef&) = delete;
  ValueRef& operator=(const ValueRef&) = delete;

  template <class O>
  static Ref<ValueRef> into(const Ref<O>& owner, T* storage) {
    return make<ValueRef>(storage, Ref<Object>(owner));
  }
  template <class O>
  static Ref<ValueRef> located(const Ref<O>& owner, Locate locate) {
    return make<ValueRef>(std::move(locate), Ref<Object>(owner));
  }
  // Storage inside owner, which the handle keeps alive.
  static Ref<ValueRef> view(const Object& owner, T& storage) {
    return make<ValueRef>(&storage, Ref<Object>(const_cast<Object*>(&owner)));
  }

  T& value() const { return locate_ ? *locate_() : *ptr_; }
  T* get() const { return &value(); }
  T* operator->() const { return get(); }
  T& operator*() const { return value(); }
  const Ref<Object>& owner() const { return owner_; }
  // False when the storage is found anew on each access (its address may change).
  bool isStable() const { return !locate_; }

  static Class& staticClass() { return T::staticClass(); }
  const Class& getClass() const override { return T::staticClass(); }
  std::string toString() const override {
    if constexpr (requires(const T& t) { t.toString(); })
      return value().toString();
    else
      return Object::toString();
  }

 private:
  std::optional<T> own_;  // the value when the handle owns it
  T* ptr_ = nullptr;
  Locate locate_;
  Ref<Object> owner_;
};

// A new handle owning a copy of v.
template <class T>
Dynamic wrapValue(const T& v) {
  return Dynamic(make<ValueRef<T>>(v));
}

// The value held by a handle of T, or null when v holds none.
template <class T>
T* valueIn(const Dynamic& v) {
  auto* h = v.as<ValueRef<T>>();
  return h ? h->get() : nullptr;
}

}  // namespace core
