#pragma once
// One attribute of a behaviour: its identifier, names, type name and stored
// value (a definition's default, or a use's value), and the run-time value
// that getRealValue converts it to by its type name, cached once it is not
// null. Holds its values as shared dynamic values: a converted list or map is
// the stored object itself.

#include <cstdint>
#include <string>

#include "core/Dynamic.h"
#include "core/Object.h"

namespace com::tessary::behavior {

class Attribute : public core::Object {
  DD_OBJECT(Attribute)

 public:
  // Note the argument order: value before type.
  Attribute(int32_t ID, std::string fieldName, std::string fullName, core::Dynamic value, std::string type,
            core::Dynamic parent, bool hidden);

  int32_t ID;
  std::string fieldName;
  std::string fullName;
  std::string type;
  std::string defaultValue;
  core::Dynamic value;
  core::Dynamic realValue;
  // What an "actor" attribute storing "thisactor" converts to.
  core::Dynamic parent;
  bool hidden;

  // The run-time value by type name ("int", "sound", "list", "actor", ...);
  // null for an unknown type name. Resources are fetched from the data
  // loader's table; a resource of another kind than the type names gives null.
  core::Dynamic getRealValue();
};

}  // namespace com::tessary::behavior
