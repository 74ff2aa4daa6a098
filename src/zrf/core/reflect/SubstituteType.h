#pragma once
// A record type rebuilt from a file's stored type table: the stored name,
// parent name, size and fields. It makes no record objects until a caller
// gives it an instantiator. Owns its fields; its parent and field types are
// resolved by mapTypes against the reader's table, which owns this type.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "zrf/core/ComposedType.h"
#include "zrf/core/reflect/SubstituteField.h"

namespace zrf::core::reflect {

class SubstituteType : public ComposedType {
 public:
  SubstituteType(std::string name, std::string parentName,
                 std::vector<std::unique_ptr<SubstituteField>> fields, int32_t size);

  const std::string& getParentName() const noexcept { return parentName_; }
  // Resolves the parent (a record type of that name, else none) and each
  // field's type (none when its name is missing).
  void mapTypes(const std::unordered_map<std::string, const ZrfType*>& byName);

 private:
  std::string parentName_;
};

}  // namespace zrf::core::reflect
