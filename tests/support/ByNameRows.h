#pragma once
// A table of (class, member, kind) rows, each read, written or called by name
// on an instance of its class (or on the class, for statics). Every row that
// does not resolve, does not work or throws gives one line naming it, and so
// does every name a class of the table registers that has no row: a test
// expects no lines.
//
// A new row is one more {class, member, kind} line in the table (with the
// call's arguments, or the value to write); a class new to the table brings
// all of its names, or is named with the table's partial classes together
// with the rows of the table that walks the rest. A write writes a value that
// differs from the one read, reads it back and restores the one read: the row's own value when it gives
// one, else one made from the value read (see differentValue).

#include <algorithm>
#include <exception>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/Class.h"
#include "core/Enum.h"
#include "core/Reflect.h"

namespace bynamerows {

enum class Kind {
  Read,             // a field read by name, its write not tried
  ReadWrite,        // a field read, another value written and read back, the first restored
  Property,         // a property, read with property access
  Call,             // a method called with the row's arguments
  StaticRead,       // a static read
  StaticReadWrite,  // a static read, another value written and read back, the first restored
  StaticCall,       // a static function called with the row's arguments
  Listed,           // a static the class lists but does not let be reached by name
};

struct Row {
  const char* cls;
  const char* member;
  Kind kind;
  // A call's arguments; for a write, the value to write when the one made
  // from the value read will not do (a list, a reference, a bounded number).
  std::vector<core::Dynamic> args = {};
};

// The object an instance row of the class is resolved on; null when there is
// none (the row then fails).
using InstanceOf = std::function<core::Ref<core::Object>(const core::Class&)>;

inline std::string describe(const Row& row) { return std::string(row.cls) + "." + row.member; }

// The fields of the class that a write can set.
inline std::vector<std::string> writableFields(const core::Class& cls) {
  std::vector<std::string> out;
  for (const std::string& f : cls.allFieldNames())
    if (const core::Member* m = cls.findMember(core::Name(f)); m && !m->readOnly) out.push_back(f);
  return out;
}

// A value object: an object of a constructible class with writable fields,
// each of which reads as a number, a boolean, a text, an enumeration's value
// or a value object itself (a point, a rectangle, a transform; not a list,
// whose length is read only). Read-only fields are views on the others.
// Handles on such values may be views on their holder's storage, so they are
// copied and changed field by field.
inline bool isValueObject(const core::Dynamic& v, int depth = 0) {
  const core::Object* o = v.asObject();
  if (!o || depth > 4 || !o->getClass().hasConstructor()) return false;
  const std::vector<std::string> fields = writableFields(o->getClass());
  if (fields.empty()) return false;
  for (const std::string& f : fields) {
    const core::Dynamic field = core::getField(*o, core::Name(f));
    if (!field.isNumber() && !field.isBool() && !field.isString() && !field.as<core::EnumValue>() &&
        !isValueObject(field, depth + 1))
      return false;
  }
  return true;
}

// Equal plain values, the same object, lists of equal items, or objects of
// one class whose fields are equal (a value object's writable ones).
inline bool sameValue(const core::Dynamic& a, const core::Dynamic& b, int depth = 0) {
  const core::Object *x = a.asObject(), *y = b.asObject();
  if (!x && !y) {
    if (a.isNumber() && b.isNumber()) return a.toFloat() == b.toFloat();
    return a.kind() == b.kind() && a.toString() == b.toString();
  }
  if (x == y) return true;
  if (!x || !y || &x->getClass() != &y->getClass() || depth > 3) return false;
  if (const auto* list = a.as<core::Array>()) {
    const auto* other = b.as<core::Array>();
    if (list->size() != other->size()) return false;
    for (size_t i = 0; i < list->size(); ++i)
      if (!sameValue(list->get(static_cast<int32_t>(i)), other->get(static_cast<int32_t>(i)), depth + 1)) return false;
    return true;
  }
  // A value object's read-only fields are views on its others.
  const std::vector<std::string> fields =
      isValueObject(a) ? writableFields(x->getClass()) : x->getClass().allFieldNames();
  if (fields.empty()) return false;
  for (const std::string& f : fields)
    if (!sameValue(core::getField(*x, core::Name(f)), core::getField(*y, core::Name(f)), depth + 1)) return false;
  return true;
}

// A new value object of v's class with v's fields; v itself when it is none.
inline core::Dynamic detached(const core::Dynamic& v) {
  if (!isValueObject(v)) return v;
  core::Ref<core::Object> copy = v.asObject()->getClass().createInstance({});
  if (!copy) return v;
  for (const std::string& f : writableFields(copy->getClass()))
    core::setField(*copy, core::Name(f), detached(core::getField(*v.asObject(), core::Name(f))));
  return core::Dynamic(copy);
}

// A value unlike v that a member of the kind takes: a boolean negated, a
// number plus one, a text with a mark added, the next value of an
// enumeration, a value object with each field so changed, null for another
// object, and for null a new object of the
// member's class. None when no such value can be made.
inline std::optional<core::Dynamic> differentValue(const core::Dynamic& v, core::FieldKind kind,
                                                   const core::Class* objectClass) {
  using core::FieldKind;
  if (kind == FieldKind::Bool || v.isBool()) return core::Dynamic(!v.toBool());
  if (kind == FieldKind::Int || v.isInt()) return core::Dynamic(v.toInt() + 1);
  if (kind == FieldKind::Float || v.isFloat()) return core::Dynamic(v.toFloat() + 1);
  if (kind == FieldKind::String || v.isString()) return core::Dynamic(v.toString() + "~");
  if (auto* e = v.as<core::EnumValue>())
    return core::Dynamic(e->type().value(static_cast<int32_t>((e->index() + 1) % e->type().size())));
  if (isValueObject(v)) {
    core::Ref<core::Object> copy = v.asObject()->getClass().createInstance({});
    if (!copy) return std::nullopt;
    for (const std::string& f : writableFields(copy->getClass())) {
      const core::Dynamic field = core::getField(*v.asObject(), core::Name(f));
      if (auto changed = differentValue(field, FieldKind::Dynamic, nullptr))
        core::setField(*copy, core::Name(f), *changed);
    }
    return core::Dynamic(copy);
  }
  if (v.isObject()) return core::Dynamic();
  if (objectClass && objectClass->hasConstructor())
    if (core::Ref<core::Object> made = objectClass->createInstance({})) return core::Dynamic(made);
  return std::nullopt;
}

// Writes a value unlike the one read (given, when there is one), reads it
// back and restores the one read; "" when all of it held, else what did not.
inline std::string writeAndRestore(const core::Dynamic* given, const std::function<core::Dynamic()>& get,
                                   const std::function<void(const core::Dynamic&)>& set, core::FieldKind kind,
                                   const core::Class* objectClass) {
  const core::Dynamic read = detached(get());
  std::optional<core::Dynamic> wanted =
      given ? std::optional<core::Dynamic>(*given) : differentValue(read, kind, objectClass);
  if (!wanted) return ": no value unlike " + read.toString() + " to write; give the row one";
  if (sameValue(*wanted, read)) return ": the value to write, " + wanted->toString() + ", is the value read";
  set(*wanted);
  const core::Dynamic back = get();
  std::string failure;
  if (!sameValue(back, *wanted)) failure = ": wrote " + wanted->toString() + ", read back " + back.toString();
  set(read);
  const core::Dynamic restored = get();
  if (!sameValue(restored, read))
    failure += ": restored " + read.toString() + ", read back " + restored.toString();
  return failure;
}

// A class of the table whose names it walks only in part: another table of
// the same test binary walks the rest, and the two together have a row for
// every name the class registers. Such a class is the exception: a list of
// partial classes stays short, and a class whose every name has come to have
// a row must leave it.
struct Partial {
  const char* cls;
  std::vector<Row> rest;  // the rows of the table that walks the rest
};

// One line per registered name of the table's classes that has no row (in
// this table, or for a partial class in the table that walks its rest), and
// one per partial class that is not partial.
inline std::vector<std::string> unlisted(const std::vector<Row>& rows, const std::vector<Partial>& partial = {}) {
  std::vector<std::string> failures;
  std::vector<const core::Class*> classes;
  std::set<std::string> listed;
  for (const Row& row : rows) {
    listed.insert(describe(row));
    const core::Class* cls = core::Class::forName(row.cls);
    if (cls && std::find(classes.begin(), classes.end(), cls) == classes.end()) classes.push_back(cls);
  }
  for (const core::Class* cls : classes) {
    std::vector<std::string> names = cls->fieldNames();
    names.insert(names.end(), cls->methodNames().begin(), cls->methodNames().end());
    names.insert(names.end(), cls->staticNames().begin(), cls->staticNames().end());
    const auto part = std::find_if(partial.begin(), partial.end(),
                                   [&](const Partial& p) { return cls->name() == p.cls; });
    std::set<std::string> rest;
    if (part != partial.end())
      for (const Row& row : part->rest)
        if (cls->name() == row.cls) rest.insert(row.member);
    size_t missing = 0;
    for (const std::string& n : names) {
      if (listed.count(cls->name() + "." + n)) continue;
      ++missing;
      if (part == partial.end())
        failures.push_back(cls->name() + "." + n + ": registered, no row");
      else if (!rest.count(n))
        failures.push_back(cls->name() + "." + n + ": registered, no row here nor in the table that walks the rest");
    }
    if (part != partial.end() && missing == 0)
      failures.push_back(cls->name() + ": every name has a row; it is not partial");
  }
  for (const Partial& p : partial)
    if (std::none_of(classes.begin(), classes.end(), [&](const core::Class* c) { return c->name() == p.cls; }))
      failures.push_back(std::string(p.cls) + ": partial, but the table has no row of it");
  return failures;
}

// One line per row that did not resolve or work, then one per registered name
// without a row.
inline std::vector<std::string> walk(const std::vector<Row>& rows, const InstanceOf& instanceOf,
                                     const std::vector<Partial>& partial = {}) {
  std::vector<std::string> failures;
  for (const Row& row : rows) {
    const core::Class* cls = core::Class::forName(row.cls);
    if (!cls) {
      failures.push_back(describe(row) + ": no such class");
      continue;
    }
    const core::Name name(row.member);
    const core::Args args(row.args);
    try {
      switch (row.kind) {
        case Kind::Listed: {
          const std::vector<std::string>& names = cls->staticNames();
          if (std::find(names.begin(), names.end(), std::string(row.member)) == names.end())
            failures.push_back(describe(row) + ": not listed");
          else if (cls->findStatic(name))
            failures.push_back(describe(row) + ": reachable by name");
          break;
        }
        case Kind::StaticRead:
        case Kind::StaticReadWrite:
        case Kind::StaticCall: {
          const core::StaticMember* s = cls->findStatic(name);
          if (!s) {
            failures.push_back(describe(row) + ": no such static");
            break;
          }
          const bool isFunction = static_cast<bool>(s->function);
          if ((row.kind == Kind::StaticCall) != isFunction) {
            failures.push_back(describe(row) + (isFunction ? ": a function" : ": not a function"));
            break;
          }
          if (row.kind == Kind::StaticCall) {
            core::callStatic(*cls, name, args);
          } else if (row.kind == Kind::StaticRead) {
            core::getStatic(*cls, name);
          } else if (!s->set) {
            failures.push_back(describe(row) + ": not writable");
          } else {
            const std::string failure = writeAndRestore(
                row.args.empty() ? nullptr : &row.args[0], [&] { return core::getStatic(*cls, name); },
                [&](const core::Dynamic& v) { core::setStatic(*cls, name, v); }, s->kind, s->objectClass);
            if (!failure.empty()) failures.push_back(describe(row) + failure);
          }
          break;
        }
        default: {
          core::Ref<core::Object> target = instanceOf(*cls);
          if (!target) {
            failures.push_back(describe(row) + ": no instance");
            break;
          }
          const bool property = row.kind == Kind::Property;
          const core::Member* m = target->getClass().findMember(name, property);
          if (!m) {
            failures.push_back(describe(row) + ": no such member");
            break;
          }
          const bool isMethod = m->type == core::Member::Type::Method;
          if ((row.kind == Kind::Call) != isMethod) {
            failures.push_back(describe(row) + (isMethod ? ": a method" : ": not a method"));
            break;
          }
          if (row.kind == Kind::Call) {
            core::callMethod(*target, name, args);
          } else if (row.kind != Kind::ReadWrite) {
            core::getField(*target, name, property);
          } else {
            const std::string failure = writeAndRestore(
                row.args.empty() ? nullptr : &row.args[0], [&] { return core::getField(*target, name); },
                [&](const core::Dynamic& v) { core::setField(*target, name, v); }, m->kind, m->objectClass);
            if (!failure.empty()) failures.push_back(describe(row) + failure);
          }
          break;
        }
      }
    } catch (const std::exception& e) {
      failures.push_back(describe(row) + ": threw " + e.what());
    }
  }
  for (std::string& f : unlisted(rows, partial)) failures.push_back(std::move(f));
  return failures;
}

inline std::string lines(const std::vector<std::string>& failures) {
  std::string out;
  for (const std::string& f : failures) out += f + "\n";
  return out;
}

}  // namespace bynamerows
