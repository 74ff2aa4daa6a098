/*
 * Formats a rebuilt field by its stored type name, which needs no resolved type.
 */
#include "zrf/core/reflect/SubstituteField.h"

namespace zrf::core::reflect {

std::string SubstituteField::toString() const {
  return "ZrfField [name=" + name_ + ", typeName=" + typeName_ + ", address=" + std::to_string(address_) +
         "]";
}

}  // namespace zrf::core::reflect
