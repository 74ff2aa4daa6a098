/*
 * Ties the integer cursor to its store and element type, and registers its inline reads and writes
 * by name.
 */
#include "zrf/io/ZrfIntList.h"

#include "core/ClassBuilder.h"
#include "zrf/core/ZrfTypes.h"

namespace zrf::io {

// INTEGER serves allocateNew; on a reader setAddress replaces it.
ZrfIntList::ZrfIntList(ZrfIO& store) : ZrfListBase(store, core::ZrfTypes::INTEGER) {}

DD_DEFINE_CLASS(ZrfIntList, "zrf.io.ZrfIntList")

void ZrfIntList::registerClass() {
  ::core::ClassBuilder<ZrfIntList>(staticClass())
      .parent<ZrfListBase>()
      .method("readInt", &ZrfIntList::readInt)
      .method("writeInt", &ZrfIntList::writeInt);
}

}  // namespace zrf::io
