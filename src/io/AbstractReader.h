#pragma once
// The interface through which the data loader turns a resource record into
// a resource: accepts tells by the record's type name, read builds. Readers
// hold no state.

#include <string>

#include "core/Object.h"
#include "core/Ref.h"

namespace zrf::core {
class ZrfObject;
}
namespace com::tessary::models {
class Resource;
}

namespace com::tessary::io {

class AbstractReader : public core::Object {
  DD_OBJECT(AbstractReader)

 public:
  // True when the name equals the reader's own record type name.
  virtual bool accepts(const std::string& typeName) const = 0;
  // The record is of an accepted type and valid only during the call.
  virtual core::Ref<models::Resource> read(::zrf::core::ZrfObject& record) const = 0;
};

}  // namespace com::tessary::io
