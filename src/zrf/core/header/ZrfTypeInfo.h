#pragma once
// One entry of a file's stored type table: a record type's name, its parent's
// name, the address of its field list and its size when the file was written.
// A record cursor; the stored-type reader re-points one over the table.

#include <cstdint>
#include <string>

#include "zrf/core/ComposedType.h"
#include "zrf/core/ZrfObject.h"

namespace zrf::core::header {

class ZrfTypeInfo : public ZrfObject {
  DD_OBJECT(ZrfTypeInfo)

 public:
  static ComposedType* ZRF_TYPE_INFO;
  static ZrfField* name;
  static ZrfField* parent;
  static ZrfField* fieldsPointer;
  static ZrfField* size;

  explicit ZrfTypeInfo(io::ZrfIO& store) : ZrfObject(store) {}
  ZrfTypeInfo(io::ZrfIO& store, Borrowed b) : ZrfObject(store, b) {}

  static void initializeType();
  static ::core::Ref<io::ZrfList> new_ZrfTypeInfo_list(io::ZrfIO& store);
  ComposedType& getZrfType() const override;
  void allocateNew();

  const std::string& getName() const { return store_->readStringCached(at(name)); }
  const std::string& getParent() const { return store_->readStringCached(at(parent)); }
  int32_t getFieldsPointer() const { return store_->readInt(at(fieldsPointer)); }
  int32_t getSize() const { return store_->readInt(at(size)); }
  void setName(const std::string& v) { store_->writeString(at(name), v); }
  void setParent(const std::string& v) { store_->writeString(at(parent), v); }
  void setFieldsPointer(int32_t v) { store_->writeInt(at(fieldsPointer), v); }
  void setSize(int32_t v) { store_->writeInt(at(size), v); }

 private:
  int64_t at(const ZrfField* f) const { return address_ + static_cast<int64_t>(f->getAddress()); }
};

}  // namespace zrf::core::header
