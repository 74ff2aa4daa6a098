/*
 * Numbers a schema's types by their position in one vector. A second map, keyed by descriptor
 * address, leads back from a type to its number. The constructor indexes the basic types alone,
 * and initialize rebuilds the map once the schema has appended its own.
 */
#include "zrf/core/ZrfTypedefSet.h"

#include "zrf/core/ZrfTypes.h"
#include "zrf/core/header/ZrfFieldInfo.h"
#include "zrf/core/header/ZrfHeader.h"
#include "zrf/core/header/ZrfTypeInfo.h"

namespace zrf::core {

const std::vector<const ZrfType*>& ZrfTypedefSet::basicTypes() {
  static const std::vector<const ZrfType*> basic = [] {
    // The header descriptors are null until these calls, so they come before the list copies the
    // pointers.
    header::ZrfHeader::initializeType();
    header::ZrfTypeInfo::initializeType();
    header::ZrfFieldInfo::initializeType();
    return std::vector<const ZrfType*>{ZrfTypes::BOOLEAN,
                                       ZrfTypes::INTEGER,
                                       ZrfTypes::FLOAT,
                                       ZrfTypes::STRING,
                                       ZrfTypes::LIST,
                                       ZrfTypes::DYNAMIC,
                                       header::ZrfHeader::ZRF_HEADER,
                                       header::ZrfTypeInfo::ZRF_TYPE_INFO,
                                       header::ZrfFieldInfo::ZRF_FIELD_INFO};
  }();
  return basic;
}

ZrfTypedefSet::ZrfTypedefSet() : types(basicTypes()) {
  index();
}

void ZrfTypedefSet::initialize() {
  addTypes();
  index();
}

void ZrfTypedefSet::index() {
  typecodes.clear();
  // A later duplicate overwrites the earlier entry: a type at 9 and 12 gets 12, though getType
  // finds it at both.
  for (size_t i = 0; i < types.size(); ++i) typecodes[types[i]] = static_cast<int32_t>(i);
}

int32_t ZrfTypedefSet::getTypecode(const ZrfType& type) const {
  auto it = typecodes.find(&type);
  return it == typecodes.end() ? 0 : it->second;
}

const ZrfType* ZrfTypedefSet::getType(int32_t typecode) const {
  if (typecode < 0 || static_cast<size_t>(typecode) >= types.size()) return nullptr;
  return types[typecode];
}

}  // namespace zrf::core
