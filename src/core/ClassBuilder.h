#pragma once
// Fills a Class from the class's own source file:
//
//   DD_DEFINE_CLASS(B2Vec2, "box2D.common.math.B2Vec2")
//   void B2Vec2::registerClass() {
//     core::ClassBuilder<B2Vec2>(staticClass())
//         .ctor<double, double>()                 // by-name construction, missing args 0
//         .field("x", &B2Vec2::x)
//         .method("set", &B2Vec2::set)
//         .method("normalize", &B2Vec2::normalize)
//         .method("resize", &Bitmap::resize, {true})   // default of the trailing parameter
//         .property("shape", &Actor::get_shape, &Actor::set_shape)  // seen with property access only
//         .staticMethod("make", &B2Vec2::make);
//   }
//
// Parameters and results convert between C++ and Dynamic by their declared
// types: bool, integers, floating point, std::string, Dynamic, Ref<T> and T*
// (T a core::Object). A missing argument takes the registered default, else a
// number 0, a Boolean false, a text "" and an object null.

#include <cstring>
#include <string>
#include <type_traits>
#include <utility>

#include "core/Class.h"
#include "core/ValueRef.h"

namespace core {

namespace detail {

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Element = T;
};

template <class T>
using Bare = std::remove_cvref_t<T>;

template <class T>
constexpr FieldKind kindOf() {
  using B = Bare<T>;
  if constexpr (std::is_same_v<B, bool>)
    return FieldKind::Bool;
  else if constexpr (std::is_integral_v<B> || std::is_enum_v<B>)
    return FieldKind::Int;
  else if constexpr (std::is_floating_point_v<B>)
    return FieldKind::Float;
  else if constexpr (std::is_same_v<B, std::string>)
    return FieldKind::String;
  else if constexpr (IsRef<B>::value || std::is_pointer_v<B>)
    return FieldKind::Object;
  else
    return FieldKind::Dynamic;
}

template <class U>
const Class* classOfObject() {
  if constexpr (requires { U::staticClass(); })
    return &U::staticClass();
  else
    return nullptr;
}

template <class T>
const Class* objectClassOf() {
  using B = Bare<T>;
  if constexpr (IsRef<B>::value)
    return classOfObject<typename IsRef<B>::Element>();
  else if constexpr (std::is_pointer_v<B>)
    return classOfObject<std::remove_cv_t<std::remove_pointer_t<B>>>();
  else
    return nullptr;
}

// Dynamic -> C++ parameter or field type.
template <class T>
Bare<T> fromDynamic(const Dynamic& v) {
  using B = Bare<T>;
  if constexpr (std::is_same_v<B, Dynamic>)
    return v;
  else if constexpr (std::is_same_v<B, bool>)
    return v.toBool();
  else if constexpr (std::is_enum_v<B>)
    return static_cast<B>(v.toInt());
  else if constexpr (std::is_integral_v<B>)
    return static_cast<B>(v.toInt());
  else if constexpr (std::is_floating_point_v<B>)
    return static_cast<B>(v.toFloat());
  else if constexpr (std::is_same_v<B, std::string>)
    return v.isNull() ? std::string() : v.toString();
  else if constexpr (IsRef<B>::value)
    return v.asRef<typename IsRef<B>::Element>();
  else if constexpr (std::is_pointer_v<B>)
    return v.as<std::remove_cv_t<std::remove_pointer_t<B>>>();
  else
    static_assert(sizeof(B) == 0, "no conversion from Dynamic to this type");
}

// C++ result or field value -> Dynamic.
template <class T>
Dynamic toDynamic(T&& value) {
  using B = Bare<T>;
  if constexpr (std::is_enum_v<B>)
    return Dynamic(static_cast<int32_t>(value));
  else if constexpr (std::is_pointer_v<B> && !std::is_same_v<B, const char*>)
    return Dynamic(static_cast<const Object*>(value));
  else
    return Dynamic(std::forward<T>(value));
}

// For object members: the value when it is of the member's class, else null.
// Other kinds convert in fromDynamic.
template <class V>
const Dynamic& checkClass(const Dynamic& v, const Member& m) {
  static const Dynamic kNull;
  if constexpr (kindOf<V>() == FieldKind::Object) {
    Object* o = v.asObject();
    if (!o || (m.objectClass && !o->getClass().isSubclassOf(*m.objectClass))) return kNull;
  }
  return v;
}

template <class M>
void storePointer(Member& m, M ptr) {
  static_assert(sizeof(M) <= sizeof(m.pointer), "member pointer too large");
  std::memcpy(m.pointer, &ptr, sizeof(M));
}

template <class M>
M loadPointer(const Member& m) {
  M ptr;
  std::memcpy(&ptr, m.pointer, sizeof(M));
  return ptr;
}

template <class T>
T& self(Object& o) {
  if constexpr (requires { static_cast<T&>(o); })
    return static_cast<T&>(o);
  else
    return dynamic_cast<T&>(o);
}
template <class T>
const T& self(const Object& o) {
  if constexpr (requires { static_cast<const T&>(o); })
    return static_cast<const T&>(o);
  else
    return dynamic_cast<const T&>(o);
}

// The argument for parameter i of n, with defaults for the trailing ones.
inline Dynamic argumentAt(Args args, size_t i, size_t n, const std::vector<Dynamic>& defaults) {
  if (i < args.size()) return args[i];
  size_t firstDefault = n - defaults.size();
  if (i >= firstDefault) return defaults[i - firstDefault];
  return Dynamic();
}

template <class R, class... P, class F, size_t... I>
Dynamic invokeWith(F&& f, [[maybe_unused]] Args args, [[maybe_unused]] const std::vector<Dynamic>& defaults,
                   std::index_sequence<I...>) {
  [[maybe_unused]] constexpr size_t n = sizeof...(P);
  if constexpr (std::is_void_v<R>) {
    f(fromDynamic<P>(argumentAt(args, I, n, defaults))...);
    return Dynamic();
  } else {
    return toDynamic(f(fromDynamic<P>(argumentAt(args, I, n, defaults))...));
  }
}

template <class T, class... P, size_t... I>
Ref<Object> construct([[maybe_unused]] Args args, [[maybe_unused]] const std::vector<Dynamic>& defaults,
                      std::index_sequence<I...>) {
  [[maybe_unused]] constexpr size_t n = sizeof...(P);
  return Ref<Object>(new T(fromDynamic<P>(argumentAt(args, I, n, defaults))...));
}

}  // namespace detail

template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(Class& cls) : cls_(cls) {
    if (&cls != &Object::staticClass() && !cls.parent()) cls.setParent(&Object::staticClass());
    cls.addToRegistry();
  }

  template <class P>
  ClassBuilder& parent() {
    static_assert(std::is_base_of_v<P, T>);
    cls_.setParent(&P::staticClass());
    return *this;
  }

  // Declares an interface the class implements, by its dotted name; the
  // by-class-path type test (core::isOfType) sees it in subclasses too.
  ClassBuilder& implements(std::string interfaceName) {
    cls_.addInterface(std::move(interfaceName));
    return *this;
  }

  // By-name construction with the given parameter types.
  template <class... P>
  ClassBuilder& ctor(std::initializer_list<Dynamic> defaults = {}) {
    std::vector<Dynamic> d(defaults);
    cls_.setConstructor(
        [d](Args args) { return detail::construct<T, P...>(args, d, std::index_sequence_for<P...>()); });
    return *this;
  }
  ClassBuilder& constructor(std::function<Ref<Object>(Args)> make) {
    cls_.setConstructor(std::move(make));
    return *this;
  }
  ClassBuilder& emptyConstructor(std::function<Ref<Object>()> make) {
    cls_.setEmptyConstructor(std::move(make));
    return *this;
  }

  // A stored field, read and written by name.
  template <class M>
  ClassBuilder& field(std::string name, M T::*ptr, bool readOnly = false) {
    auto m = newMember(Member::Type::Field, std::move(name));
    m->kind = detail::kindOf<M>();
    m->objectClass = detail::objectClassOf<M>();
    m->readOnly = readOnly;
    detail::storePointer(*m, ptr);
    m->get = [](const Object& o, const Member& mm) -> Dynamic {
      return detail::toDynamic(detail::self<T>(o).*(detail::loadPointer<M T::*>(mm)));
    };
    m->set = [](Object& o, const Dynamic& v, const Member& mm) -> Dynamic {
      auto& slot = detail::self<T>(o).*(detail::loadPointer<M T::*>(mm));
      slot = detail::fromDynamic<M>(detail::checkClass<M>(v, mm));
      return detail::toDynamic(slot);
    };
    cls_.addMember(std::move(m));
    return *this;
  }

  // An object field that takes by name only an object of its class: a write
  // of null or of anything else leaves it as it was. For the fields the
  // engine's own walks read without a test (tables, lists, tween slots).
  template <class M>
  ClassBuilder& keptField(std::string name, Ref<M> T::*ptr) {
    return computed(
        std::move(name), [ptr](const T& o) { return o.*ptr; },
        [ptr](T& o, Ref<M> v) {
          if (v) o.*ptr = std::move(v);
        });
  }

  // A field whose value lives elsewhere: read and written through accessors,
  // listed among the fields and visible without property access.
  template <class G, class S = std::nullptr_t>
  ClassBuilder& computed(std::string name, G getter, S setter = nullptr) {
    return accessor(Member::Type::Field, std::move(name), getter, setter);
  }
  // A property: reachable only with property access.
  template <class G, class S = std::nullptr_t>
  ClassBuilder& property(std::string name, G getter, S setter = nullptr) {
    return accessor(Member::Type::Property, std::move(name), getter, setter);
  }

  // A field of a plain value type V, one with a class of its own that scripts
  // hold through ValueRef (a point, a rectangle, a matrix): a read gives a
  // handle on this object's own value, so changes through it reach the
  // object; a write copies in the value of a handle of V, and any other value
  // leaves the field as it was.
  template <class V>
  ClassBuilder& valueField(std::string name, V T::*ptr) {
    return computed(
        std::move(name), [ptr](const T& o) { return ValueRef<V>::view(o, const_cast<T&>(o).*ptr); },
        [ptr](T& o, const Ref<ValueRef<V>>& v) {
          if (v) o.*ptr = v->value();
        });
  }

  template <class R, class... P>
  ClassBuilder& method(std::string name, R (T::*fn)(P...), std::initializer_list<Dynamic> defaults = {}) {
    return addMethod<R, decltype(fn), P...>(std::move(name), fn, defaults);
  }
  template <class R, class... P>
  ClassBuilder& method(std::string name, R (T::*fn)(P...) const, std::initializer_list<Dynamic> defaults = {}) {
    return addMethod<R, decltype(fn), P...>(std::move(name), fn, defaults);
  }
  // A method taking the raw dynamic arguments.
  ClassBuilder& dynamicMethod(std::string name, std::function<Dynamic(T&, Args)> fn) {
    auto m = newMember(Member::Type::Method, std::move(name));
    m->callFn = [fn = std::move(fn)](Object& o, Args a) { return fn(detail::self<T>(o), a); };
    m->invoke = [](Object& o, Args a, const Member& mm) { return mm.callFn(o, a); };
    cls_.addMember(std::move(m));
    return *this;
  }

  // A static variable read and written by name.
  template <class V>
  ClassBuilder& staticField(std::string name, V* variable, bool readOnly = false) {
    auto s = std::make_unique<StaticMember>();
    s->name = std::move(name);
    s->kind = detail::kindOf<V>();
    s->objectClass = detail::objectClassOf<V>();
    s->get = [variable] { return detail::toDynamic(*variable); };
    if (!readOnly) s->set = [variable](const Dynamic& v) { *variable = detail::fromDynamic<V>(v); };
    cls_.addStatic(std::move(s));
    return *this;
  }
  // A static of a plain value type V (see valueField): a read gives a handle
  // on the variable itself; a write copies in the value of a handle of V, and
  // any other value leaves the variable as it was.
  template <class V>
  ClassBuilder& staticValueField(std::string name, V* variable) {
    auto s = std::make_unique<StaticMember>();
    s->name = std::move(name);
    s->kind = FieldKind::Object;
    s->objectClass = &V::staticClass();
    s->get = [variable] { return Dynamic(make<ValueRef<V>>(variable, Ref<Object>())); };
    s->set = [variable](const Dynamic& v) {
      if (const V* value = valueIn<V>(v)) *variable = *value;
    };
    cls_.addStatic(std::move(s));
    return *this;
  }
  // A constant or computed static, read only.
  ClassBuilder& staticValue(std::string name, std::function<Dynamic()> get) {
    auto s = std::make_unique<StaticMember>();
    s->name = std::move(name);
    s->get = std::move(get);
    cls_.addStatic(std::move(s));
    return *this;
  }
  template <class R, class... P>
  ClassBuilder& staticMethod(std::string name, R (*fn)(P...), std::initializer_list<Dynamic> defaults = {}) {
    std::vector<Dynamic> d(defaults);
    StaticMember& s = addStaticFunction(std::move(name), [fn, d](Args a) {
      return detail::invokeWith<R, P...>(fn, a, d, std::index_sequence_for<P...>());
    });
    s.parameters = {detail::kindOf<P>()...};
    s.defaults = std::move(d);
    return *this;
  }
  ClassBuilder& staticFunction(std::string name, Function::Fn fn) {
    addStaticFunction(std::move(name), std::move(fn));
    return *this;
  }
  // Marks a member deprecated, with the note that says what to use instead.
  ClassBuilder& deprecated(std::string member, std::string note) {
    cls_.addMetadata(std::move(member), "deprecated", std::move(note));
    return *this;
  }
  // A static that is listed among the class's static names but not reachable.
  ClassBuilder& listedStatic(std::string name) {
    cls_.listStaticName(std::move(name));
    return *this;
  }

 private:
  StaticMember& addStaticFunction(std::string name, Function::Fn fn) {
    auto s = std::make_unique<StaticMember>();
    s->name = std::move(name);
    s->function = Function::make(std::move(fn));
    return cls_.addStatic(std::move(s));
  }

  std::unique_ptr<Member> newMember(Member::Type type, std::string name) {
    auto m = std::make_unique<Member>();
    m->type = type;
    m->name = std::move(name);
    return m;
  }

  template <class R, class F, class... P>
  ClassBuilder& addMethod(std::string name, F fn, std::initializer_list<Dynamic> defaults) {
    auto m = newMember(Member::Type::Method, std::move(name));
    m->defaults.assign(defaults);
    m->arity = sizeof...(P);
    m->parameters = {detail::kindOf<P>()...};
    detail::storePointer(*m, fn);
    m->invoke = [](Object& o, Args a, const Member& mm) {
      T& target = detail::self<T>(o);
      F f = detail::loadPointer<F>(mm);
      return detail::invokeWith<R, P...>(
          [&](auto&&... p) -> decltype(auto) { return (target.*f)(std::forward<decltype(p)>(p)...); }, a,
          mm.defaults, std::index_sequence_for<P...>());
    };
    cls_.addMember(std::move(m));
    return *this;
  }

  template <class G, class S>
  ClassBuilder& accessor(Member::Type type, std::string name, G getter, S setter) {
    auto m = newMember(type, std::move(name));
    using V = std::invoke_result_t<G, const T&>;
    m->kind = detail::kindOf<V>();
    m->objectClass = detail::objectClassOf<V>();
    m->getFn = [getter](const Object& o) { return detail::toDynamic(std::invoke(getter, detail::self<T>(o))); };
    m->get = [](const Object& o, const Member& mm) { return mm.getFn(o); };
    if constexpr (std::is_same_v<S, std::nullptr_t>) {
      m->readOnly = true;
    } else {
      m->setFn = [setter](Object& o, const Dynamic& v) {
        std::invoke(setter, detail::self<T>(o), detail::fromDynamic<V>(v));
      };
      m->set = [](Object& o, const Dynamic& v, const Member& mm) -> Dynamic {
        Dynamic stored = detail::checkClass<V>(v, mm);
        mm.setFn(o, stored);
        return convertTo(stored, mm.kind, nullptr);
      };
    }
    cls_.addMember(std::move(m));
    return *this;
  }

  Class& cls_;
};

}  // namespace core
