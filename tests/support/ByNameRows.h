#pragma once
// A table of (class, member, kind) rows, each read, written or called by name
// on an instance of its class (or on the class, for statics). Every row that
// does not resolve, or that throws, gives one line naming it; a test expects
// no lines.

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "core/Class.h"
#include "core/Reflect.h"

namespace bynamerows {

enum class Kind {
  Read,             // a field read by name, its write not tried
  ReadWrite,        // a field read, and the value read written back
  Property,         // a property, read with property access
  Call,             // a method called with the row's arguments
  StaticRead,       // a static read
  StaticReadWrite,  // a static read, and the value read written back
  StaticCall,       // a static function called with the row's arguments
};

struct Row {
  const char* cls;
  const char* member;
  Kind kind;
  std::vector<core::Dynamic> args = {};
};

// The object an instance row of the class is resolved on; null when there is
// none (the row then fails).
using InstanceOf = std::function<core::Ref<core::Object>(const core::Class&)>;

inline std::string describe(const Row& row) { return std::string(row.cls) + "." + row.member; }

// One line per row that did not resolve.
inline std::vector<std::string> walk(const std::vector<Row>& rows, const InstanceOf& instanceOf) {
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
          } else {
            core::Dynamic value = core::getStatic(*cls, name);
            if (row.kind == Kind::StaticReadWrite && !core::setStatic(*cls, name, value))
              failures.push_back(describe(row) + ": not writable");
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
          } else {
            core::Dynamic value = core::getField(*target, name, property);
            if (row.kind == Kind::ReadWrite) core::setField(*target, name, value, property);
          }
          break;
        }
      }
    } catch (const std::exception& e) {
      failures.push_back(describe(row) + ": threw " + e.what());
    }
  }
  return failures;
}

inline std::string lines(const std::vector<std::string>& failures) {
  std::string out;
  for (const std::string& f : failures) out += f + "\n";
  return out;
}

}  // namespace bynamerows
