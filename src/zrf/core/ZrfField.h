#pragma once
// One field of a record type: its name, its type and its byte offset inside
// the record. Refers to its type, which lives for the process like the field.
// Only schema substitution (ZrfReader::reconfigureComposition) moves a field.

#include <cstdint>
#include <string>

namespace zrf::io {
class ZrfReader;
}

namespace zrf::core {

class ZrfType;

class ZrfField {
 public:
  ZrfField(std::string name, const ZrfType* type, int32_t address)
      : name_(std::move(name)), type_(type), address_(address) {}
  ZrfField(const ZrfField&) = delete;
  ZrfField& operator=(const ZrfField&) = delete;
  virtual ~ZrfField() = default;

  const std::string& getName() const noexcept { return name_; }
  const ZrfType* getType() const noexcept { return type_; }
  int32_t getAddress() const noexcept { return address_; }

  virtual std::string toString() const;

 protected:
  friend class io::ZrfReader;

  std::string name_;
  const ZrfType* type_;
  int32_t address_;
};

}  // namespace zrf::core
