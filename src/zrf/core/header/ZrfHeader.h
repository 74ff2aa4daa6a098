#pragma once
// The 24-byte header at address 0 of every data file: format version, schema
// hash, the addresses of the stored type table and the string table, and the
// root value. A record cursor like the generated ones; the reader keeps one
// over itself for its whole life (borrowing, not owning, the reader).

#include <cstdint>

#include "core/Dynamic.h"
#include "zrf/core/ComposedType.h"
#include "zrf/core/ZrfObject.h"
#include "zrf/io/ZrfDynamicHelper.h"

namespace zrf::core::header {

class ZrfHeader : public ZrfObject {
  DD_OBJECT(ZrfHeader)

 public:
  static ComposedType* ZRF_HEADER;
  static ZrfField* version;
  static ZrfField* typeTableHash;
  static ZrfField* typeTablePointer;
  static ZrfField* stringTablePointer;
  static ZrfField* root;

  explicit ZrfHeader(io::ZrfIO& store) : ZrfObject(store) {}
  ZrfHeader(io::ZrfIO& store, Borrowed b) : ZrfObject(store, b) {}

  static void initializeType();
  static ::core::Ref<io::ZrfList> new_ZrfHeader_list(io::ZrfIO& store);
  ComposedType& getZrfType() const override;
  void allocateNew();

  int32_t getVersion() const { return store_->readInt(at(version)); }
  int32_t getTypeTableHash() const { return store_->readInt(at(typeTableHash)); }
  int32_t getTypeTablePointer() const { return store_->readInt(at(typeTablePointer)); }
  int32_t getStringTablePointer() const { return store_->readInt(at(stringTablePointer)); }
  ::core::Dynamic getRoot() const { return io::ZrfDynamicHelper::readDynamic(*store_, at(root)); }
  void setVersion(int32_t v) { store_->writeInt(at(version), v); }
  void setTypeTableHash(int32_t v) { store_->writeInt(at(typeTableHash), v); }
  void setTypeTablePointer(int32_t v) { store_->writeInt(at(typeTablePointer), v); }
  void setStringTablePointer(int32_t v) { store_->writeInt(at(stringTablePointer), v); }
  void setRoot(const ::core::Dynamic& v) { io::ZrfDynamicHelper::writeDynamic(*store_, at(root), v); }

 private:
  int64_t at(const ZrfField* f) const { return address_ + static_cast<int64_t>(f->getAddress()); }
};

}  // namespace zrf::core::header
