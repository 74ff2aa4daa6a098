/*
 * Describes the file header record and makes cursors and lists over it. initializeType builds the
 * descriptor and the static field pointers together; the accessors add each field's offset to the
 * cursor's address. It must have run before a header is read, which building the basic type list
 * ensures.
 */
#include "zrf/core/header/ZrfHeader.h"

#include "core/ClassBuilder.h"
#include "zrf/core/ZrfTypes.h"
#include "zrf/io/ZrfList.h"

namespace zrf::core::header {

ComposedType* ZrfHeader::ZRF_HEADER = nullptr;
ZrfField* ZrfHeader::version = nullptr;
ZrfField* ZrfHeader::typeTableHash = nullptr;
ZrfField* ZrfHeader::typeTablePointer = nullptr;
ZrfField* ZrfHeader::stringTablePointer = nullptr;
ZrfField* ZrfHeader::root = nullptr;

void ZrfHeader::initializeType() {
  // A second descriptor would have another address and so miss its entry in the typecode map,
  // hence the early return.
  if (ZRF_HEADER) return;
  ZRF_HEADER = new ComposedType("ZrfHeader");
  ZRF_HEADER->setInstantiator(
      [](io::ZrfIO& s) -> ::core::Ref<ZrfObject> { return ::core::make<ZrfHeader>(s); });
  // The order of these calls is the file format: the four integers take offsets 0, 4, 8 and 12.
  version = ZRF_HEADER->createField("version", *ZrfTypes::INTEGER);
  typeTableHash = ZRF_HEADER->createField("typeTableHash", *ZrfTypes::INTEGER);
  typeTablePointer = ZRF_HEADER->createField("typeTablePointer", *ZrfTypes::INTEGER);
  stringTablePointer = ZRF_HEADER->createField("stringTablePointer", *ZrfTypes::INTEGER);
  // Root starts at 16 with its typecode, and its payload follows at 20, which brings the size to
  // 24.
  root = ZRF_HEADER->createField("root", *ZrfTypes::DYNAMIC);
}

::core::Ref<io::ZrfList> ZrfHeader::new_ZrfHeader_list(io::ZrfIO& store) {
  // Reads the descriptor directly, so initializeType must have run.
  return ::core::make<io::ZrfList>(store, ZRF_HEADER, ::core::make<ZrfHeader>(store));
}

ComposedType& ZrfHeader::getZrfType() const {
  if (!ZRF_HEADER) initializeType();
  return *ZRF_HEADER;
}

void ZrfHeader::allocateNew() {
  // Moves this cursor to the new record; the one it pointed at before is not copied.
  setAddress(store_->allocate(getZrfType().getSize()));
}

DD_DEFINE_CLASS(ZrfHeader, "zrf.core.header.ZrfHeader")

void ZrfHeader::registerClass() {
  ::core::ClassBuilder<ZrfHeader>(staticClass())
      .parent<ZrfObject>()
      .method("getVersion", &ZrfHeader::getVersion)
      .method("getTypeTableHash", &ZrfHeader::getTypeTableHash)
      .method("getTypeTablePointer", &ZrfHeader::getTypeTablePointer)
      .method("getStringTablePointer", &ZrfHeader::getStringTablePointer)
      .method("getRoot", &ZrfHeader::getRoot)
      .method("setVersion", &ZrfHeader::setVersion)
      .method("setTypeTableHash", &ZrfHeader::setTypeTableHash)
      .method("setTypeTablePointer", &ZrfHeader::setTypeTablePointer)
      .method("setStringTablePointer", &ZrfHeader::setStringTablePointer)
      .method("setRoot", &ZrfHeader::setRoot)
      .method("allocateNew", &ZrfHeader::allocateNew);
}

}  // namespace zrf::core::header
