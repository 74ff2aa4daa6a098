/*
 * Supplies the defaults for plain types: a printable name and a refusal to make record objects.
 */
#include "zrf/core/ZrfType.h"

#include "zrf/ZrfError.h"
#include "zrf/core/ZrfObject.h"

namespace zrf::core {

std::string ZrfType::toString() const {
  return "ZrfType [name=" + name_ + "]";
}

::core::Ref<ZrfObject> ZrfType::createInstance(io::ZrfIO&) const {
  throw ZrfError("Can't create an instance of type " + name_);
}

}  // namespace zrf::core
