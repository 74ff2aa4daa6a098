/*
 * Fixes the element type to string when a list is built, and registers the two advancing string
 * calls by name on top of the list base.
 */
#include "zrf/io/ZrfStringList.h"

#include "core/ClassBuilder.h"
#include "zrf/core/ZrfTypes.h"

namespace zrf::io {

ZrfStringList::ZrfStringList(ZrfIO& store) : ZrfListBase(store, core::ZrfTypes::STRING) {}

DD_DEFINE_CLASS(ZrfStringList, "zrf.io.ZrfStringList")

void ZrfStringList::registerClass() {
  ::core::ClassBuilder<ZrfStringList>(staticClass())
      .parent<ZrfListBase>()
      .method("readString", &ZrfStringList::readString)
      .method("writeString", &ZrfStringList::writeString);
}

}  // namespace zrf::io
