#pragma once
// Root of every object that a dynamic value can hold or that is reached by name.
// Objects are shared through an intrusive reference count (see Ref.h); an object
// is deleted when its last Ref lets go. One thread: the count is not atomic.
// Every object alive is counted, so a long run can show that it lets go of
// what it makes.

#include <cstdint>
#include <string>

namespace core {

class Class;
class Dynamic;
struct Name;

class Object {
 public:
  Object() noexcept { ++live_; }
  Object(const Object&) noexcept : refCount_(0) { ++live_; }
  Object& operator=(const Object&) { return *this; }
  virtual ~Object() { --live_; }

  // How many objects exist right now, of every class.
  static int64_t liveCount() noexcept { return live_; }

  // The most derived registered class of this object.
  virtual const Class& getClass() const;
  // Text form; by default the dotted class name.
  virtual std::string toString() const;

  // Fallbacks for by-name access, asked after every registered member of the
  // class chain missed. Return true when the name was handled.
  virtual bool getDynamicField(const Name& name, Dynamic& out) const;
  virtual bool setDynamicField(const Name& name, const Dynamic& value);

  static Class& staticClass();
  static void registerClass();

  void addRef() const noexcept { ++refCount_; }
  void release() const noexcept {
    if (--refCount_ == 0) delete this;
  }
  int32_t refCount() const noexcept { return refCount_; }

 private:
  mutable int32_t refCount_ = 0;
  static inline int64_t live_ = 0;
};

}  // namespace core

// Declares the reflection hooks of a class derived from core::Object. Pair with
// DD_DEFINE_CLASS in the class's source file and a registerClass() body there.
#define DD_OBJECT(Type)                                                      \
 public:                                                                     \
  using ReflectedSelf = Type;                                                \
  static ::core::Class& staticClass() noexcept { return class_; }            \
  const ::core::Class& getClass() const override { return class_; }          \
  static void registerClass();                                               \
                                                                             \
 private:                                                                    \
  static ::core::Class class_;

// Defines the class object of Type with its dotted name
// ("box2D.common.math.B2Vec2"). It is a plain static: it must not be used by
// another static initialiser, only from registerClasses() on.
#define DD_DEFINE_CLASS(Type, dottedName) ::core::Class Type::class_{dottedName};
