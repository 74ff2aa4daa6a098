#pragma once
// A kind of stored value: its name and the bytes one value takes inside a
// record. The six basic types are plain ZrfTypes (ZrfTypes); record types are
// ComposedTypes. Descriptors live for the process and compare by address.

#include <cstdint>
#include <string>

#include "core/Ref.h"

namespace zrf::io {
class ZrfIO;
}

namespace zrf::core {

class ZrfObject;

class ZrfType {
 public:
  ZrfType(std::string name, int32_t size) : name_(std::move(name)), size_(size) {}
  ZrfType(const ZrfType&) = delete;
  ZrfType& operator=(const ZrfType&) = delete;
  virtual ~ZrfType() = default;

  const std::string& getName() const noexcept { return name_; }
  int32_t getSize() const noexcept { return size_; }

  // "ZrfType [name=<name>]".
  virtual std::string toString() const;
  // A new record object of this type over the store; a plain type has none to
  // make and throws "Can't create an instance of type " + name.
  virtual ::core::Ref<ZrfObject> createInstance(io::ZrfIO& store) const;

 protected:
  std::string name_;
  int32_t size_;
};

}  // namespace zrf::core
