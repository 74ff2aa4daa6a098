#pragma once
// Casts for the actors' per-step paths. A run-time checked cast searches the
// class graph on every call; these first compare the exact class (one
// virtual call, or a type identity test) and cast statically on a match, and
// only otherwise fall back to the checked cast. The results are the same.

#include <type_traits>
#include <typeinfo>

#include "box2D/dynamics/ContactOwner.h"
#include "core/Dynamic.h"

namespace com::tessary::models {

// The object held as T, or null.
template <class T>
T* fastAs(const core::Dynamic& value) noexcept {
  core::Object* o = value.asObject();
  if (!o) return nullptr;
  if (&o->getClass() == &T::staticClass()) return static_cast<T*>(o);
  return dynamic_cast<T*>(o);
}

template <class T>
core::Ref<T> fastAsRef(const core::Dynamic& value) noexcept {
  return core::Ref<T>(fastAs<T>(value));
}

// The object as T. Objects whose exact class is one of NotT (classes that
// do not derive from T) give null at once.
template <class T, class... NotT, class O>
T* fastDownAs(O* o) noexcept {
  static_assert((!std::is_base_of_v<T, NotT> && ...));
  if (!o) return nullptr;
  const core::Class& c = o->getClass();
  if (&c == &T::staticClass()) return static_cast<T*>(o);
  if (((&c == &NotT::staticClass()) || ...)) return nullptr;
  return dynamic_cast<T*>(o);
}

// The owner as T (an actor class), or null.
template <class T>
T* fastOwnerAs(box2D::dynamics::ContactOwner* owner) noexcept {
  if (!owner) return nullptr;
  if (typeid(*owner) == typeid(T)) return static_cast<T*>(owner);
  return dynamic_cast<T*>(owner);
}

}  // namespace com::tessary::models
