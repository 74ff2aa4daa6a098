#pragma once
// The frame every game script class is built on. Each class writes one
// declaration (its attributes as display name, member and default, and its
// own methods); from it the constructor sets the defaults and fills the name
// map, and the registration gives the class its parent, both creators, its
// fields, `init`, `forwardMessage` and its methods. The frame owns nothing:
// the declaration is built once per class and kept for the program's life.
//
// An actor script's header includes behavior/ActorScript.h itself.
//
//   class Design_7_7_CameraFollowPlayer : public behavior::ActorScript {
//     DD_ACTOR_SCRIPT(Design_7_7_CameraFollowPlayer)
//     double _XOffset = 0;
//   };
//   void Design_7_7_CameraFollowPlayer::declare(Declaration<Self>& d) {
//     d.behaviour().attr("X Offset", &Self::_XOffset, 0.0);
//   }

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "behavior/SceneScript.h"
#include "behavior/TimedTask.h"
#include "core/Array.h"
#include "core/ClassBuilder.h"
#include "core/Maps.h"
#include "graphics/transitions/Transition.h"
#include "models/Sound.h"
#include "models/actor/Group.h"
#include "utils/motion/Easing.h"

namespace com::tessary::models {
class Actor;
}
namespace com::tessary::behavior {
class ActorScript;
}

namespace scripts {

// The field of an attribute: an underscore and the display name without its
// blanks and question marks ("Limit Speed?" gives "_LimitSpeed").
inline std::string fieldNameOf(std::string_view displayName) {
  std::string out = "_";
  for (char c : displayName)
    if (c != ' ' && c != '?') out += c;
  return out;
}

// The owning actor among an actor script's creation arguments (0, the actor,
// null); null when there is none.
com::tessary::models::Actor* ownerOf(core::Args args);

// Raises "Null Object Reference" when the script has no actor. An actor
// script made by name without one (which is allowed, to read its defaults),
// or whose `actor` was written null, would otherwise read through null in its
// init, its methods and the listeners it files.
void requireActor(const com::tessary::behavior::ActorScript& script);

// Puts requireActor in front of each method the actor script class itself
// registers (init and its own methods, not forwardMessage, which reads
// nothing), so none of them runs by name without an actor.
void guardActorMethods(core::Class& cls);

// Tag of the creator that only allocates: the base constructors run, the
// class's own defaults and name map entries are not set.
struct AllocationOnly {};

template <class T>
class Declaration {
 public:
  struct Attribute {
    std::string displayName;
    std::string fieldName;
    std::function<void(T&)> setDefault;
    std::function<void(core::ClassBuilder<T>&, const std::string&)> addField;
  };

  // A behaviour on an actor: the display name "Actor" names the inherited
  // field `actor` (event classes do not map it).
  Declaration& behaviour() {
    mapsActor = true;
    return *this;
  }

  // An actor script whose init and methods never read its actor (an event
  // class with no events): they stay callable by name without one.
  Declaration& readsNoActor() {
    needsActor = false;
    return *this;
  }

  // An attribute field with the constructor's default.
  template <class M, class D = M>
  Declaration& attr(const char* displayName, M T::*member, D defaultValue = D()) {
    M value(std::move(defaultValue));
    attributes.push_back(Attribute{
        displayName, fieldNameOf(displayName), [member, value](T& self) { self.*member = value; },
        [member](core::ClassBuilder<T>& b, const std::string& name) { b.field(name, member); }});
    return *this;
  }

  // A list attribute: null without defaults, else a fresh list of these
  // texts for every instance.
  Declaration& listAttr(const char* displayName, core::Dynamic T::*member,
                        std::vector<const char*> defaults = {}) {
    attributes.push_back(Attribute{displayName, fieldNameOf(displayName),
                                   [member, defaults](T& self) {
                                     if (defaults.empty()) return;
                                     auto list = core::make<core::Array>();
                                     for (const char* text : defaults) list->push(core::Dynamic(text));
                                     self.*member = core::Dynamic(list);
                                   },
                                   [member](core::ClassBuilder<T>& b, const std::string& name) {
                                     b.field(name, member);
                                   }});
    return *this;
  }

  // A method of the class reached by name (custom blocks and events).
  template <class F>
  Declaration& method(const char* name, F fn) {
    methods.push_back([name, fn](core::ClassBuilder<T>& b) { b.method(name, fn); });
    return *this;
  }
  // A static reached by name through the class.
  template <class F>
  Declaration& staticMethod(const char* name, F fn) {
    methods.push_back([name, fn](core::ClassBuilder<T>& b) { b.staticMethod(name, fn); });
    return *this;
  }

  bool mapsActor = false;
  bool needsActor = true;
  std::vector<Attribute> attributes;
  std::vector<std::function<void(core::ClassBuilder<T>&)>> methods;
};

template <class T>
struct Frame {
  static const Declaration<T>& declaration() {
    static const Declaration<T> d = [] {
      Declaration<T> made;
      T::declare(made);
      return made;
    }();
    return d;
  }

  // The constructor's part: name map entries and defaults, in declaration
  // order.
  static void construct(T& self) {
    const Declaration<T>& d = declaration();
    if (d.mapsActor) self.nameMap->set("Actor", core::Dynamic("actor"));
    for (const auto& a : d.attributes) {
      self.nameMap->set(a.displayName, core::Dynamic(a.fieldName));
      a.setDefault(self);
    }
  }

  static void registerClass() {
    const Declaration<T>& d = declaration();
    core::ClassBuilder<T> b(T::staticClass());
    b.template parent<typename T::Base>();
    b.constructor([](core::Args args) { return core::Ref<core::Object>(T::createByName(args)); });
    b.emptyConstructor([] { return core::Ref<core::Object>(new T(AllocationOnly{})); });
    for (const auto& a : d.attributes) a.addField(b, a.fieldName);
    b.method("init", &T::init).method("forwardMessage", &T::forwardMessage);
    for (const auto& m : d.methods) m(b);
    if constexpr (std::is_base_of_v<com::tessary::behavior::ActorScript, T>)
      if (d.needsActor) guardActorMethods(T::staticClass());
  }
};

}  // namespace scripts

// The members every script class of the game declares. An actor script is
// created with (0, its actor, null), a scene script with (0, null); both
// placeholders are ignored.
#define DD_SCRIPT_FRAME(Type)                                    \
  DD_OBJECT(Type)                                                \
 public:                                                         \
  using Self = Type;                                             \
  explicit Type(::scripts::AllocationOnly);                      \
  static Type* createByName(::core::Args args);                  \
  static void declare(::scripts::Declaration<Type>& d);          \
  void forwardMessage(const std::string& msg) override;          \
  void init() override;                                          \
                                                                 \
 private:                                                        \
  friend struct ::scripts::Frame<Type>;                          \
                                                                 \
 public:

#define DD_ACTOR_SCRIPT(Type)                                    \
  DD_SCRIPT_FRAME(Type)                                          \
  using Base = ::com::tessary::behavior::ActorScript;            \
  explicit Type(::com::tessary::models::Actor* owner);

#define DD_SCENE_SCRIPT(Type)                                    \
  DD_SCRIPT_FRAME(Type)                                          \
  using Base = ::com::tessary::behavior::SceneScript;            \
  Type();

// The definitions that go with the declarations above, in the class's source.
#define DD_DEFINE_SCRIPT_FRAME(Type)                                     \
  void Type::forwardMessage(const std::string&) {}                       \
  void Type::registerClass() { ::scripts::Frame<Type>::registerClass(); }

#define DD_DEFINE_ACTOR_SCRIPT(Type)                                                                \
  DD_DEFINE_CLASS(Type, "scripts." #Type)                                                          \
  DD_DEFINE_SCRIPT_FRAME(Type)                                                                     \
  Type::Type(::com::tessary::models::Actor* owner) : Base(owner) {                                 \
    ::scripts::Frame<Type>::construct(*this);                                                      \
  }                                                                                                \
  Type::Type(::scripts::AllocationOnly) : Base(nullptr) {}                                         \
  Type* Type::createByName(::core::Args args) {                                                    \
    return new Type(::scripts::ownerOf(args));                                                      \
  }

#define DD_DEFINE_SCENE_SCRIPT(Type)                                \
  DD_DEFINE_CLASS(Type, "scripts." #Type)                          \
  DD_DEFINE_SCRIPT_FRAME(Type)                                     \
  Type::Type() { ::scripts::Frame<Type>::construct(*this); }        \
  Type::Type(::scripts::AllocationOnly) {}                          \
  Type* Type::createByName(::core::Args) { return new Type(); }
