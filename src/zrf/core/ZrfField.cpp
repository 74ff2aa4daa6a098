/*
 * Formats a field as text, printing null for a type that is not set.
 */
#include "zrf/core/ZrfField.h"

#include "zrf/core/ZrfType.h"

namespace zrf::core {

std::string ZrfField::toString() const {
  return "ZrfField [name=" + name_ + ", type=" + (type_ ? type_->getName() : std::string("null")) +
         ", address=" + std::to_string(address_) + "]";
}

}  // namespace zrf::core
