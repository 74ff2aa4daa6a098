/*
 * Fixes the list base's element type to boolean, which takes one byte, and registers the typed
 * read and write by name.
 */
#include "zrf/io/ZrfBoolList.h"

#include "core/ClassBuilder.h"
#include "zrf/core/ZrfTypes.h"

namespace zrf::io {

ZrfBoolList::ZrfBoolList(ZrfIO& store) : ZrfListBase(store, core::ZrfTypes::BOOLEAN) {}

DD_DEFINE_CLASS(ZrfBoolList, "zrf.io.ZrfBoolList")

void ZrfBoolList::registerClass() {
  ::core::ClassBuilder<ZrfBoolList>(staticClass())
      .parent<ZrfListBase>()
      .method("readBool", &ZrfBoolList::readBool)
      .method("writeBool", &ZrfBoolList::writeBool);
}

}  // namespace zrf::io
