/*
 * Copies a value graph in two stages. For each object it meets, shell() makes an empty
 * counterpart, records it in a memo and queues the pair; fill() later puts the contents in,
 * calling shell() again for each child. copyRoot() drains that queue, so nesting costs heap space
 * and not call depth. shapeOf() decides what is rebuilt and what is passed through by reference.
 */
#include "utils/Copier.h"

#include <unordered_map>
#include <vector>

#include "core/ClassBuilder.h"
#include "core/Enum.h"
#include "core/Maps.h"
#include "core/Reflect.h"

namespace com::tessary::utils {

DD_DEFINE_CLASS(Copier, "com.tessary.utils.Copier")

void Copier::registerClass() {
  core::ClassBuilder<Copier>(staticClass()).ctor<>().method("copy", &Copier::copy);
}

namespace {

enum class Shape { Array, StringMap, IntMap, ObjectMap, Instance, Shared };

// Containers are recognised before isShared() is asked, so an array or map is copied whatever its
// class says about constructors.
Shape shapeOf(const core::Object& o) {
  if (dynamic_cast<const core::Array*>(&o)) return Shape::Array;
  if (dynamic_cast<const core::StringMap*>(&o)) return Shape::StringMap;
  if (dynamic_cast<const core::IntMap*>(&o)) return Shape::IntMap;
  if (dynamic_cast<const core::ObjectMap*>(&o)) return Shape::ObjectMap;
  if (Copier::isShared(o)) return Shape::Shared;
  return Shape::Instance;
}

class Run {
 public:
  core::Dynamic copyRoot(const core::Dynamic& value) {
    core::Dynamic root = shell(value);
    while (!work_.empty()) {
      // The pair is copied out and popped first because fill() pushes onto work_, which may move
      // its elements.
      auto [from, to] = work_.back();
      work_.pop_back();
      fill(*from, *to);
    }
    return root;
  }

 private:
  // The copy of value: scalars as they are; containers and instances as a
  // new empty object, filled later from the work stack.
  core::Dynamic shell(const core::Dynamic& value) {
    core::Object* o = value.asObject();
    if (!o) return value;
    // An object met twice gets the same copy: in [a, a] both slots end up holding one new a.
    if (auto it = memo_.find(o); it != memo_.end()) return core::Dynamic(it->second);
    core::Ref<core::Object> made;
    switch (shapeOf(*o)) {
      case Shape::Array:
        made = core::make<core::Array>();
        break;
      case Shape::StringMap:
        made = core::make<core::StringMap>();
        break;
      case Shape::IntMap:
        made = core::make<core::IntMap>();
        break;
      case Shape::ObjectMap:
        made = core::make<core::ObjectMap>();
        break;
      case Shape::Instance:
        made = o->getClass().createInstance({});
        // If no instance could be made, the original is shared.
        if (!made) return value;
        break;
      case Shape::Shared:
        return value;
    }
    // Recorded while still empty, so an object that refers back to itself finds its copy here and
    // is not queued again.
    memo_.emplace(o, made);
    work_.emplace_back(core::Ref<core::Object>(o), made);
    return core::Dynamic(made);
  }

  void fill(core::Object& from, core::Object& to) {
    // The tests keep the order used in shapeOf(), so the target was made as the matching type and
    // the static_casts hold.
    if (auto* a = dynamic_cast<core::Array*>(&from)) {
      auto& out = static_cast<core::Array&>(to).items();
      out.reserve(a->size());
      for (size_t i = 0; i < a->size(); ++i) out.push_back(shell((*a)[i]));
    } else if (auto* m = dynamic_cast<core::StringMap*>(&from)) {
      auto& out = static_cast<core::StringMap&>(to);
      for (auto& [k, v] : *m) out.set(k, shell(v));
    } else if (auto* m = dynamic_cast<core::IntMap*>(&from)) {
      auto& out = static_cast<core::IntMap&>(to);
      for (auto& [k, v] : *m) out.set(k, shell(v));
    } else if (auto* m = dynamic_cast<core::ObjectMap*>(&from)) {
      // Keys are identities: they are kept, only the values are copied.
      auto& out = static_cast<core::ObjectMap&>(to);
      for (auto& [k, v] : *m) out.set(k, shell(v));
    } else {
      const core::Class& cls = from.getClass();
      for (const std::string& name : cls.allFieldNames()) {
        const core::Member* member = cls.findMember(core::Name(name));
        // Methods, read-only fields and fields without a setter are skipped; they keep what the
        // constructor gave the new instance.
        if (!member || member->type != core::Member::Type::Field || member->readOnly || !member->set)
          continue;
        core::setField(to, core::Name(name), shell(core::getField(from, core::Name(name))));
      }
    }
  }

  std::unordered_map<const core::Object*, core::Ref<core::Object>> memo_;
  std::vector<std::pair<core::Ref<core::Object>, core::Ref<core::Object>>> work_;
};

}  // namespace

bool Copier::isShared(const core::Object& object) {
  if (dynamic_cast<const core::Function*>(&object) || dynamic_cast<const core::EnumValue*>(&object))
    return true;
  const core::Class& cls = object.getClass();
  // Display objects, images, stores and the rest of the platform layer stand
  // for resources outside the value; they are referred to, never duplicated.
  if (cls.name().starts_with("platform.")) return true;
  // Without a constructor shell() could not make an empty instance to fill.
  return !cls.hasConstructor();
}

// Each call has its own memo, so two calls on one value give two separate copies.
core::Dynamic Copier::copy(const core::Dynamic& value) const {
  return Run().copyRoot(value);
}

}  // namespace com::tessary::utils
