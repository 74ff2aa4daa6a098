// Helpers of the physics classes' by-name registrations: reading value and object
// arguments (a required one that is missing, null or of the wrong class fails the
// assertion before anything changes) and handing values out through ValueRef handles.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>

#include "box2D/common/B2Settings.h"
#include "box2D/common/ValueRef.h"
#include "box2D/common/math/B2Vec2.h"
#include "core/ClassBuilder.h"
#include "core/Function.h"
#include "core/ThrownString.h"

namespace box2D::common {

class ByName {
 public:
  ByName() = delete;

  // The value held by the handle at argument i.
  template <class T>
  static T& value(core::Args a, size_t i) {
    auto* h = core::arg(a, i).as<ValueRef<T>>();
    B2Settings::b2Assert(h != nullptr);
    return h->value();
  }
  // The same, or null when the argument is missing or null.
  template <class T>
  static T* optionalValue(core::Args a, size_t i) {
    const core::Dynamic& d = core::arg(a, i);
    if (d.isNull()) return nullptr;
    return &value<T>(a, i);
  }
  // The object of class T at argument i.
  template <class T>
  static T& object(core::Args a, size_t i) {
    auto* o = core::arg(a, i).as<T>();
    B2Settings::b2Assert(o != nullptr);
    return *o;
  }
  // The value held by a handle stored into a value-typed field.
  template <class T>
  static const T& valueOf(const core::Dynamic& d) {
    auto* h = d.as<ValueRef<T>>();
    B2Settings::b2Assert(h != nullptr);
    return h->value();
  }

  static double num(core::Args a, size_t i) { return core::arg(a, i).toFloat(); }
  static int32_t integer(core::Args a, size_t i) { return core::arg(a, i).toInt(); }
  static bool flag(core::Args a, size_t i, bool missing = false) {
    return i < a.size() && !a[i].isNull() ? a[i].toBool() : missing;
  }

  // A new handle owning a copy of v.
  template <class T>
  static core::Dynamic wrap(const T& v) {
    return core::wrapValue(v);
  }
  // A handle to storage inside owner, keeping owner alive.
  template <class T>
  static core::Dynamic view(const core::Object& owner, T& storage) {
    return core::Dynamic(ValueRef<T>::view(owner, storage));
  }
  // Registers a member of a value type T (reached through ValueRef<T>): numbers and flags
  // read and write directly; a value-typed member reads as a handle into it and a write
  // copies the value in.
  template <class T, class M>
  static void member(core::ClassBuilder<ValueRef<T>>& b, std::string name, M T::*ptr) {
    using H = ValueRef<T>;
    if constexpr (std::is_arithmetic_v<M>) {
      b.computed(
          std::move(name), [ptr](const H& h) { return h.value().*ptr; }, [ptr](H& h, M v) { h.value().*ptr = v; });
    } else {
      b.computed(
          std::move(name), [ptr](const H& h) { return view(h, h.value().*ptr); },
          [ptr](H& h, core::Dynamic v) { h.value().*ptr = valueOf<M>(v); });
    }
  }
  // The same for a value-typed member of an object class O.
  template <class O, class M>
  static void objectMember(core::ClassBuilder<O>& b, std::string name, M O::*ptr) {
    b.computed(
        std::move(name), [ptr](const O& o) { return view(o, const_cast<M&>(o.*ptr)); },
        [ptr](O& o, core::Dynamic v) { o.*ptr = valueOf<M>(v); });
  }

  // Registers an object field that the physics reads through with no null test: a write
  // of null (or of an object of another class) is refused with the error a by-name read
  // through null gives, rather than leaving a field that the next call or step would
  // crash on.
  template <class O, class M>
  static void requiredField(core::ClassBuilder<O>& b, std::string name, M O::*ptr) {
    b.computed(
        std::move(name), [ptr](const O& o) { return o.*ptr; },
        [ptr](O& o, const M& v) {
          if (!v) throw core::ThrownString("Null Object Reference");
          o.*ptr = v;
        });
  }
  // The object of class T at argument i, where null is read through: a missing or null
  // argument, or one of another class, fails as a by-name read through null does.
  template <class T>
  static T& required(core::Args a, size_t i) {
    auto* o = core::arg(a, i).as<T>();
    if (o == nullptr) throw core::ThrownString("Null Object Reference");
    return *o;
  }

  // A handle to a class's static value, which lives as long as the process.
  template <class T>
  static core::Dynamic staticView(T& storage) {
    return core::Dynamic(core::make<ValueRef<T>>(&storage, core::Ref<core::Object>()));
  }
  // Registers a static of a value type T: it reads as a handle on the static itself,
  // and a write copies the value of a handle in.
  template <class O, class T>
  static void staticMember(core::ClassBuilder<O>& b, std::string name, T* variable) {
    (void)b;
    auto s = std::make_unique<core::StaticMember>();
    s->name = std::move(name);
    s->kind = core::FieldKind::Object;
    s->objectClass = &T::staticClass();
    s->get = [variable] { return staticView(*variable); };
    s->set = [variable](const core::Dynamic& v) { *variable = valueOf<T>(v); };
    O::staticClass().addStatic(std::move(s));
  }

  // A handle to a slot lent by the vector pool (valid as long as the slot is).
  static core::Dynamic pooled(math::B2Vec2* slot) { return staticView(*slot); }
};

}  // namespace box2D::common
