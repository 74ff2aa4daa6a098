/*
 * Ties the float cursor to its store and element type, and registers its inline reads and writes
 * by name.
 */
#include "zrf/io/ZrfFloatList.h"

#include "core/ClassBuilder.h"
#include "zrf/core/ZrfTypes.h"

namespace zrf::io {

// FLOAT serves allocateNew; on a reader setAddress replaces it.
ZrfFloatList::ZrfFloatList(ZrfIO& store) : ZrfListBase(store, core::ZrfTypes::FLOAT) {}

DD_DEFINE_CLASS(ZrfFloatList, "zrf.io.ZrfFloatList")

void ZrfFloatList::registerClass() {
  ::core::ClassBuilder<ZrfFloatList>(staticClass())
      .parent<ZrfListBase>()
      .method("readFloat", &ZrfFloatList::readFloat)
      .method("writeFloat", &ZrfFloatList::writeFloat);
}

}  // namespace zrf::io
