#pragma once
// One stored field of a ZrfTypeInfo: its name, the name of its type (a text,
// not a type object) and its offset when the file was written. A record
// cursor; the stored-type reader re-points one over each field list.

#include <cstdint>
#include <string>

#include "zrf/core/ComposedType.h"
#include "zrf/core/ZrfObject.h"

namespace zrf::core::header {

class ZrfFieldInfo : public ZrfObject {
  DD_OBJECT(ZrfFieldInfo)

 public:
  static ComposedType* ZRF_FIELD_INFO;
  static ZrfField* name;
  static ZrfField* type;
  static ZrfField* fieldAddress;

  explicit ZrfFieldInfo(io::ZrfIO& store) : ZrfObject(store) {}
  ZrfFieldInfo(io::ZrfIO& store, Borrowed b) : ZrfObject(store, b) {}

  static void initializeType();
  static ::core::Ref<io::ZrfList> new_ZrfFieldInfo_list(io::ZrfIO& store);
  ComposedType& getZrfType() const override;
  void allocateNew();

  const std::string& getName() const { return store_->readStringCached(at(name)); }
  const std::string& getType() const { return store_->readStringCached(at(type)); }
  int32_t getFieldAddress() const { return store_->readInt(at(fieldAddress)); }
  void setName(const std::string& v) { store_->writeString(at(name), v); }
  void setType(const std::string& v) { store_->writeString(at(type), v); }
  void setFieldAddress(int32_t v) { store_->writeInt(at(fieldAddress), v); }

 private:
  int64_t at(const ZrfField* f) const { return address_ + static_cast<int64_t>(f->getAddress()); }
};

}  // namespace zrf::core::header
