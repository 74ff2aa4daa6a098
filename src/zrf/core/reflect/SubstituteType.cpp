/*
 * Rebuilds a record type in two steps: construction takes the stored layout, then mapTypes links
 * names to descriptors.
 */
#include "zrf/core/reflect/SubstituteType.h"

namespace zrf::core::reflect {

SubstituteType::SubstituteType(std::string name, std::string parentName,
                               std::vector<std::unique_ptr<SubstituteField>> fields, int32_t size)
    : ComposedType(std::move(name)), parentName_(std::move(parentName)) {
  for (auto& f : fields) addField(std::move(f));
  // Taken as stored, not summed from the fields.
  size_ = size;
}

void SubstituteType::mapTypes(const std::unordered_map<std::string, const ZrfType*>& byName) {
  auto it = byName.find(parentName_);
  // The cast yields null when the name belongs to a basic type.
  parent_ = it == byName.end() ? nullptr : dynamic_cast<const ComposedType*>(it->second);
  for (ZrfField* f : fields_) {
    // Holds because the constructor adds only SubstituteFields.
    auto* field = static_cast<SubstituteField*>(f);
    auto t = byName.find(field->getTypeName());
    field->setType(t == byName.end() ? nullptr : t->second);
  }
}

}  // namespace zrf::core::reflect
