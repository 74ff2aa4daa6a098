#pragma once
// Reflection by name: a class's dotted name, parent, constructors, fields,
// properties, methods and statics, and the registry that finds a class by its
// dotted name ("box2D.dynamics.joints.B2RevoluteJointDef").
//
// A Class is filled once at start-up by a ClassBuilder (ClassBuilder.h) from the
// class's own source file; every subsystem has one registerClasses() that runs
// those builders, called from program start-up. Lookups never copy strings: a
// member table is probed by the Name's precomputed hash.
//
// By-name reads and writes go through Reflect.h.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Function.h"
#include "core/Name.h"

namespace core {

class Class;

// What a field holds, and so how a written value is converted.
enum class FieldKind : uint8_t { Dynamic, Bool, Int, Float, String, Object };

// One registered member. Fields and properties have get/set; methods invoke.
struct Member {
  enum class Type : uint8_t { Field, Property, Method };

  Type type = Type::Field;
  FieldKind kind = FieldKind::Dynamic;
  bool readOnly = false;
  std::string name;
  const Class* objectClass = nullptr;  // for Object fields: the class a value must be (null: any)

  Dynamic (*get)(const Object& self, const Member& m) = nullptr;
  // Converts the value to the member's kind, stores it and returns what was stored.
  Dynamic (*set)(Object& self, const Dynamic& value, const Member& m) = nullptr;
  Dynamic (*invoke)(Object& self, Args args, const Member& m) = nullptr;

  std::vector<Dynamic> defaults;  // for methods: defaults of the trailing parameters
  uint32_t arity = 0;
  // For methods with typed parameters: what each parameter converts to.
  std::vector<FieldKind> parameters;

  // Storage for what the accessors need: a member pointer, or callables.
  alignas(16) unsigned char pointer[16] = {};
  std::function<Dynamic(const Object&)> getFn;
  std::function<void(Object&, const Dynamic&)> setFn;
  std::function<Dynamic(Object&, Args)> callFn;
};

// A static member: a value (get/set) or a function.
struct StaticMember {
  std::string name;
  FieldKind kind = FieldKind::Dynamic;
  const Class* objectClass = nullptr;
  std::function<Dynamic()> get;
  std::function<void(const Dynamic&)> set;  // empty: read-only
  Ref<Function> function;                   // set for static functions
  // For static functions with typed parameters: what each parameter converts
  // to, and the defaults of the trailing ones.
  std::vector<FieldKind> parameters;
  std::vector<Dynamic> defaults;
};

// One metadata entry of a class: a note attached to one of its members
// ("getLayer", "deprecated", "Use getLayerById or getLayerByName").
struct MemberMetadata {
  std::string member;
  std::string key;
  std::string value;
};

class Class {
 public:
  explicit Class(std::string dottedName);
  Class(const Class&) = delete;
  Class& operator=(const Class&) = delete;

  const std::string& name() const noexcept { return name_; }
  // The last segment of the dotted name ("B2Vec2").
  std::string_view shortName() const noexcept;
  const Class* parent() const noexcept { return parent_; }
  // True for this class and every class derived from it.
  bool isSubclassOf(const Class& other) const noexcept;
  // True when this class or one of its parents declares the interface of
  // that dotted name ("com.tessary.graphics.EngineScaleUpdateListener").
  bool implements(std::string_view interfaceName) const noexcept;
  // The interfaces this class itself declares, in declaration order.
  const std::vector<std::string>& interfaces() const noexcept { return interfaces_; }

  // Registry.
  static const Class* forName(std::string_view dottedName);
  static std::vector<const Class*> all();

  // Construction by name. Null when the class has no such constructor.
  Ref<Object> createInstance(Args args) const;
  // An instance whose constructor did not run (fields zero, false or null).
  Ref<Object> createEmptyInstance() const;
  bool hasConstructor() const noexcept { return static_cast<bool>(ctor_); }

  // The member called name, searched in this class and then its parents. A
  // property is seen only when propertyAccess is true; otherwise the search
  // goes on past it.
  const Member* findMember(const Name& name, bool propertyAccess = false) const noexcept {
    if (name.cachedClass == this && name.cachedPropertyAccess == propertyAccess &&
        name.cachedGeneration == generation_)
      return static_cast<const Member*>(name.cachedMember);
    return findMemberSlow(name, propertyAccess);
  }
  const Member* findOwnMember(const Name& name) const noexcept { return probe(memberTable_, name); }
  const StaticMember* findStatic(const Name& name) const noexcept { return probe(staticTable_, name); }

  // Names in declaration order.
  const std::vector<std::string>& fieldNames() const noexcept { return fieldNames_; }
  const std::vector<std::string>& methodNames() const noexcept { return methodNames_; }
  // Fields of this class, then those of each parent in turn.
  std::vector<std::string> allFieldNames() const;
  // Static fields then static functions, declaration order; includes names
  // that are listed but not reachable.
  const std::vector<std::string>& staticNames() const noexcept { return staticNames_; }

  // The class's metadata entries, in the order they were added.
  const std::vector<MemberMetadata>& metadata() const noexcept { return metadata_; }
  // The value of a member's entry under key, or null when it has none.
  const std::string* metadataOf(std::string_view member, std::string_view key) const noexcept;

  // Filled by ClassBuilder.
  void setParent(const Class* parent) noexcept {
    parent_ = parent;
    ++generation_;
  }
  void setConstructor(std::function<Ref<Object>(Args)> ctor) { ctor_ = std::move(ctor); }
  void setEmptyConstructor(std::function<Ref<Object>()> ctor) { emptyCtor_ = std::move(ctor); }
  Member& addMember(std::unique_ptr<Member> m);
  StaticMember& addStatic(std::unique_ptr<StaticMember> s);
  void listStaticName(std::string name) { staticNames_.push_back(std::move(name)); }
  void addMetadata(std::string member, std::string key, std::string value) {
    metadata_.push_back({std::move(member), std::move(key), std::move(value)});
  }
  void addInterface(std::string interfaceName);
  void addToRegistry();

 private:
  template <class E>
  struct Slot {
    uint64_t hash = 0;
    const E* entry = nullptr;
  };
  template <class E>
  static const E* probe(const std::vector<Slot<E>>& table, const Name& name) noexcept {
    if (table.empty()) return nullptr;
    size_t mask = table.size() - 1;
    for (size_t i = name.hash & mask;; i = (i + 1) & mask) {
      const Slot<E>& s = table[i];
      if (!s.entry) return nullptr;
      if (s.hash == name.hash && std::string_view(s.entry->name) == name.text) return s.entry;
    }
  }
  template <class E>
  static void insert(std::vector<Slot<E>>& table, size_t& count, uint64_t hash, const E* entry);

  const Member* findMemberSlow(const Name& name, bool propertyAccess) const noexcept;

  // Bumped whenever any class gains a member or a parent, so cached lookups
  // made before are redone.
  static inline uint32_t generation_ = 1;

  std::string name_;
  const Class* parent_ = nullptr;
  std::function<Ref<Object>(Args)> ctor_;
  std::function<Ref<Object>()> emptyCtor_;
  std::vector<std::unique_ptr<Member>> members_;
  std::vector<std::unique_ptr<StaticMember>> statics_;
  std::vector<Slot<Member>> memberTable_;
  std::vector<Slot<StaticMember>> staticTable_;
  size_t memberCount_ = 0, staticCount_ = 0;
  std::vector<std::string> fieldNames_, methodNames_, staticNames_;
  std::vector<std::string> interfaces_;
  std::vector<MemberMetadata> metadata_;
};

// The by-class-path type test: true when the value holds an object whose class
// is cls or derives from it, or, when cls names an interface, implements it.
bool isOfType(const Dynamic& value, const Class& cls);

// Converts a value to what a member of the given kind stores: the write rules of
// Dynamic (toInt, toFloat, toBool), the text form for strings (null stays
// empty), and for objects the value only when it is of objectClass.
Dynamic convertTo(const Dynamic& value, FieldKind kind, const Class* objectClass);

}  // namespace core
