/*
 * Describes one entry of the stored type table and makes cursors and lists over such entries. The
 * static pointers are null until initializeType fills them, after which the accessors find each
 * value at the cursor's address plus the field's offset. Name and parent are string fields, so an
 * entry refers to its parent by text and not by typecode.
 */
#include "zrf/core/header/ZrfTypeInfo.h"

#include "core/ClassBuilder.h"
#include "zrf/core/ZrfTypes.h"
#include "zrf/io/ZrfList.h"

namespace zrf::core::header {

ComposedType* ZrfTypeInfo::ZRF_TYPE_INFO = nullptr;
ZrfField* ZrfTypeInfo::name = nullptr;
ZrfField* ZrfTypeInfo::parent = nullptr;
ZrfField* ZrfTypeInfo::fieldsPointer = nullptr;
ZrfField* ZrfTypeInfo::size = nullptr;

void ZrfTypeInfo::initializeType() {
  // Keeps the descriptor and its fields single, since other code holds their addresses.
  if (ZRF_TYPE_INFO) return;
  ZRF_TYPE_INFO = new ComposedType("ZrfTypeInfo");
  ZRF_TYPE_INFO->setInstantiator(
      [](io::ZrfIO& s) -> ::core::Ref<ZrfObject> { return ::core::make<ZrfTypeInfo>(s); });
  // The offsets follow from this order: name 0, parent 4, fieldsPointer 8 and size 12, so an entry
  // takes 16 bytes.
  name = ZRF_TYPE_INFO->createField("name", *ZrfTypes::STRING);
  parent = ZRF_TYPE_INFO->createField("parent", *ZrfTypes::STRING);
  fieldsPointer = ZRF_TYPE_INFO->createField("fieldsPointer", *ZrfTypes::INTEGER);
  // This is the stored size of the described type, not the 16 bytes of the entry itself.
  size = ZRF_TYPE_INFO->createField("size", *ZrfTypes::INTEGER);
}

::core::Ref<io::ZrfList> ZrfTypeInfo::new_ZrfTypeInfo_list(io::ZrfIO& store) {
  return ::core::make<io::ZrfList>(store, ZRF_TYPE_INFO, ::core::make<ZrfTypeInfo>(store));
}

ComposedType& ZrfTypeInfo::getZrfType() const {
  if (!ZRF_TYPE_INFO) initializeType();
  return *ZRF_TYPE_INFO;
}

// The descriptor is built here if needed, before its size is used.
void ZrfTypeInfo::allocateNew() {
  setAddress(store_->allocate(getZrfType().getSize()));
}

DD_DEFINE_CLASS(ZrfTypeInfo, "zrf.core.header.ZrfTypeInfo")

void ZrfTypeInfo::registerClass() {
  ::core::ClassBuilder<ZrfTypeInfo>(staticClass())
      .parent<ZrfObject>()
      .method("getName", &ZrfTypeInfo::getName)
      .method("getParent", &ZrfTypeInfo::getParent)
      .method("getFieldsPointer", &ZrfTypeInfo::getFieldsPointer)
      .method("getSize", &ZrfTypeInfo::getSize)
      .method("setName", &ZrfTypeInfo::setName)
      .method("setParent", &ZrfTypeInfo::setParent)
      .method("setFieldsPointer", &ZrfTypeInfo::setFieldsPointer)
      .method("setSize", &ZrfTypeInfo::setSize)
      .method("allocateNew", &ZrfTypeInfo::allocateNew);
}

}  // namespace zrf::core::header
