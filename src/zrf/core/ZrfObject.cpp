/*
 * Supplies the record base's fallback type lookup and registers its address and store accessors by
 * name.
 */
#include "zrf/core/ZrfObject.h"

#include "core/ClassBuilder.h"
#include "zrf/ZrfError.h"

namespace zrf::core {

// writeDynamic asks a record for its type, so one without an override fails there.
ComposedType& ZrfObject::getZrfType() const {
  throw ZrfError("Must override getZrfType in ZrfObject subclasses");
}

DD_DEFINE_CLASS(ZrfObject, "zrf.core.ZrfObject")

void ZrfObject::registerClass() {
  ::core::ClassBuilder<ZrfObject>(staticClass())
      .method("getAddress", &ZrfObject::getAddress)
      .method("setAddress", &ZrfObject::setAddress)
      .dynamicMethod("getZrf", [](ZrfObject& self, ::core::Args) { return ::core::Dynamic(&self.getZrf()); });
}

}  // namespace zrf::core
