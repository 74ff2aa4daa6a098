/*
 * Describes the stored field record and makes cursors and lists over it. The static field pointers
 * start null and are set by initializeType, and the accessors take their offsets from them. A
 * cursor therefore needs that call before its first read or write; building the basic type list
 * makes it.
 */
#include "zrf/core/header/ZrfFieldInfo.h"

#include "core/ClassBuilder.h"
#include "zrf/core/ZrfTypes.h"
#include "zrf/io/ZrfList.h"

namespace zrf::core::header {

ComposedType* ZrfFieldInfo::ZRF_FIELD_INFO = nullptr;
ZrfField* ZrfFieldInfo::name = nullptr;
ZrfField* ZrfFieldInfo::type = nullptr;
ZrfField* ZrfFieldInfo::fieldAddress = nullptr;

void ZrfFieldInfo::initializeType() {
  // Repeated calls return here, so the descriptor keeps the address by which types are compared.
  if (ZRF_FIELD_INFO) return;
  ZRF_FIELD_INFO = new ComposedType("ZrfFieldInfo");
  ZRF_FIELD_INFO->setInstantiator(
      [](io::ZrfIO& s) -> ::core::Ref<ZrfObject> { return ::core::make<ZrfFieldInfo>(s); });
  // Creation order fixes the layout: name at 0, type at 4, fieldAddress at 8, 12 bytes in all.
  name = ZRF_FIELD_INFO->createField("name", *ZrfTypes::STRING);
  type = ZRF_FIELD_INFO->createField("type", *ZrfTypes::STRING);
  fieldAddress = ZRF_FIELD_INFO->createField("fieldAddress", *ZrfTypes::INTEGER);
}

::core::Ref<io::ZrfList> ZrfFieldInfo::new_ZrfFieldInfo_list(io::ZrfIO& store) {
  return ::core::make<io::ZrfList>(store, ZRF_FIELD_INFO, ::core::make<ZrfFieldInfo>(store));
}

ComposedType& ZrfFieldInfo::getZrfType() const {
  if (!ZRF_FIELD_INFO) initializeType();
  return *ZRF_FIELD_INFO;
}

void ZrfFieldInfo::allocateNew() {
  // Going through getZrfType also sets the field pointers, so the setters work afterwards.
  setAddress(store_->allocate(getZrfType().getSize()));
}

DD_DEFINE_CLASS(ZrfFieldInfo, "zrf.core.header.ZrfFieldInfo")

void ZrfFieldInfo::registerClass() {
  ::core::ClassBuilder<ZrfFieldInfo>(staticClass())
      .parent<ZrfObject>()
      .method("getName", &ZrfFieldInfo::getName)
      .method("getType", &ZrfFieldInfo::getType)
      .method("getFieldAddress", &ZrfFieldInfo::getFieldAddress)
      .method("setName", &ZrfFieldInfo::setName)
      .method("setType", &ZrfFieldInfo::setType)
      .method("setFieldAddress", &ZrfFieldInfo::setFieldAddress)
      .method("allocateNew", &ZrfFieldInfo::allocateNew);
}

}  // namespace zrf::core::header
