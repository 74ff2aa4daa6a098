#pragma once
// A field rebuilt from a file's stored type table: name, the stored name of
// its type and its stored offset. Its type stays null until the owning
// SubstituteType's mapTypes resolves the name.

#include <string>

#include "zrf/core/ZrfField.h"

namespace zrf::core::reflect {

class SubstituteField : public ZrfField {
 public:
  SubstituteField(std::string name, std::string typeName, int32_t address)
      : ZrfField(std::move(name), nullptr, address), typeName_(std::move(typeName)) {}

  const std::string& getTypeName() const noexcept { return typeName_; }
  void setType(const ZrfType* type) noexcept { type_ = type; }

  // "ZrfField [name=<name>, typeName=<typeName>, address=<address>]".
  std::string toString() const override;

 private:
  std::string typeName_;
};

}  // namespace zrf::core::reflect
