#pragma once
// By-name access to objects and classes, with the runtime's rules:
// - reading a field gives its value, a method a function bound to the object,
//   a property only with property access, an unknown name null;
// - writing converts the value to the field's kind; a method name, a read-only
//   member or an unknown name fails with core::ThrownString "Invalid field:" +
//   name;
// - statics: unknown names are not found (null, or false from setStatic).

#include "core/Class.h"

namespace core {

Dynamic getField(const Object& target, const Name& name, bool propertyAccess = false);
Dynamic getField(const Dynamic& target, const Name& name, bool propertyAccess = false);
// Returns the value stored.
Dynamic setField(Object& target, const Name& name, const Dynamic& value, bool propertyAccess = false);
bool hasField(const Object& target, const Name& name, bool propertyAccess = false);
// Calls the method (or a function-valued field) called name; an unknown name
// fails with core::ThrownString "Invalid call:" + name.
Dynamic callMethod(Object& target, const Name& name, Args args);

Dynamic getStatic(const Class& cls, const Name& name);
bool setStatic(const Class& cls, const Name& name, const Dynamic& value);
Dynamic callStatic(const Class& cls, const Name& name, Args args);

// Creates an instance of the class registered under the dotted name; null when
// there is no such class or it cannot be constructed.
Ref<Object> createInstance(std::string_view dottedName, Args args = {});

}  // namespace core
