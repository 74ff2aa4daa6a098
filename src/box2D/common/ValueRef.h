// A handle that lets scripts hold a physics value (a vector, matrix, box, record) by
// reference: it owns the value, or refers to storage inside another object and keeps
// that owner alive. Writes through the handle reach the storage.
//
//   auto own = core::make<ValueRef<B2Vec2>>(B2Vec2(3, 0));            // owns its vector
//   auto centre = ValueRef<B2Vec2>::into(circle, &circle->m_p);       // the circle's own centre
//   auto vertex = ValueRef<B2Vec2>::located(poly, [p = poly.get(), i] { return &p->m_vertices[i]; });
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "core/Class.h"
#include "core/Object.h"
#include "core/Ref.h"

namespace box2D::common {

template <class T>
class ValueRef : public core::Object {
 public:
  using Locate = std::function<T*()>;

  ValueRef() : own_(std::in_place), ptr_(&*own_) {}
  explicit ValueRef(const T& value) : own_(value), ptr_(&*own_) {}
  ValueRef(T* storage, core::Ref<core::Object> owner) : ptr_(storage), owner_(std::move(owner)) {}
  // Storage found anew on every access (an array element that may move).
  ValueRef(Locate locate, core::Ref<core::Object> owner) : locate_(std::move(locate)), owner_(std::move(owner)) {}
  ValueRef(const ValueRef&) = delete;
  ValueRef& operator=(const ValueRef&) = delete;

  template <class O>
  static core::Ref<ValueRef> into(const core::Ref<O>& owner, T* storage) {
    return core::make<ValueRef>(storage, core::Ref<core::Object>(owner));
  }
  template <class O>
  static core::Ref<ValueRef> located(const core::Ref<O>& owner, Locate locate) {
    return core::make<ValueRef>(std::move(locate), core::Ref<core::Object>(owner));
  }

  T& value() const { return locate_ ? *locate_() : *ptr_; }
  T* get() const { return &value(); }
  T* operator->() const { return get(); }
  T& operator*() const { return value(); }
  const core::Ref<core::Object>& owner() const { return owner_; }
  // False when the storage is found anew on each access (its address may change).
  bool isStable() const { return !locate_; }

  // The class of the value type (its dotted name is the value's, e.g. "box2D.common.math.B2Vec2").
  const core::Class& getClass() const override { return T::staticClass(); }
  std::string toString() const override {
    if constexpr (requires(const T& t) { t.toString(); })
      return value().toString();
    else
      return core::Object::toString();
  }

 private:
  std::optional<T> own_;  // the value when the handle owns it
  T* ptr_ = nullptr;
  Locate locate_;
  core::Ref<core::Object> owner_;
};

}  // namespace box2D::common
