#pragma once
// One attribute of a behaviour: its identifier, names, type name and stored
// value (a definition's default, or a use's value). The conversion of the
// value by its type belongs to the behaviour work and starts empty here.
// Holds its value as a shared dynamic value.

#include <cstdint>
#include <string>

#include "core/Dynamic.h"
#include "core/Object.h"

namespace com::tessary::behavior {

class Attribute : public core::Object {
  DD_OBJECT(Attribute)

 public:
  // The parent is accepted for the callers' argument order and not stored.
  Attribute(int32_t ID, std::string fieldName, std::string fullName, core::Dynamic value, std::string type,
            const core::Dynamic& parent, bool hidden);

  int32_t ID;
  std::string fieldName;
  std::string fullName;
  std::string type;
  std::string defaultValue;
  core::Dynamic value;
  core::Dynamic realValue;
  core::Dynamic parent;
  bool hidden;
};

}  // namespace com::tessary::behavior
