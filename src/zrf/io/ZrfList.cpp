/*
 * Builds the record list cursor around the one element object that it re-points during a walk.
 */
#include "zrf/io/ZrfList.h"

#include "core/ClassBuilder.h"

namespace zrf::io {

// Relies on obj being declared before elementIsList_: the cast must see the object already moved
// in.
ZrfList::ZrfList(ZrfIO& store, const core::ZrfType* type, ::core::Ref<core::ZrfObject> element)
    : ZrfListBase(store, type),
      obj(std::move(element)),
      elementIsList_(dynamic_cast<ZrfListBase*>(obj.get())) {}

DD_DEFINE_CLASS(ZrfList, "zrf.io.ZrfList")

void ZrfList::registerClass() {
  ::core::ClassBuilder<ZrfList>(staticClass())
      .parent<ZrfListBase>()
      .dynamicMethod("getNextObject",
                     [](ZrfList& self, ::core::Args) { return ::core::Dynamic(&self.getNextObject()); });
}

}  // namespace zrf::io
