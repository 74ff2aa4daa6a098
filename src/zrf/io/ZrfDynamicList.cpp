/*
 * Walks a list of dynamic values: each read or write hands the 8 bytes at elementAddress to
 * ZrfDynamicHelper, then moves on by the stride.
 */
#include "zrf/io/ZrfDynamicList.h"

#include "core/ClassBuilder.h"
#include "zrf/core/ZrfTypes.h"

namespace zrf::io {

ZrfDynamicList::ZrfDynamicList(ZrfIO& store) : ZrfListBase(store, core::ZrfTypes::DYNAMIC) {}

::core::Dynamic ZrfDynamicList::readObject() {
  ::core::Dynamic v = ZrfDynamicHelper::readDynamic(*store_, elementAddress);
  advance();
  return v;
}

::core::Dynamic ZrfDynamicList::readObjectUsingPool(ZrfDynamicHelper::ObjectPool& pool) {
  ::core::Dynamic v = ZrfDynamicHelper::readDynamicUsingPool(*store_, elementAddress, pool);
  // Reached only once the value is decoded: a read that raises leaves elementAddress on the same
  // element.
  advance();
  return v;
}

void ZrfDynamicList::writeObject(const ::core::Dynamic& value) {
  ZrfDynamicHelper::writeDynamic(*store_, elementAddress, value);
  // As with the reads, a refused value does not move the cursor.
  advance();
}

DD_DEFINE_CLASS(ZrfDynamicList, "zrf.io.ZrfDynamicList")

void ZrfDynamicList::registerClass() {
  ::core::ClassBuilder<ZrfDynamicList>(staticClass())
      .parent<ZrfListBase>()
      .method("readObject", &ZrfDynamicList::readObject)
      .method("writeObject", &ZrfDynamicList::writeObject);
}

}  // namespace zrf::io
