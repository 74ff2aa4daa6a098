/*
 * Lays out record types field by field without padding, and makes their objects and lists.
 */
#include "zrf/core/ComposedType.h"

#include "zrf/ZrfError.h"
#include "zrf/io/ZrfList.h"

namespace zrf::core {

// Copies the parent's size, so the parent needs all its own fields first; one added to it later
// would overlap this type's.
void ComposedType::inherit(const ComposedType& parent) {
  parent_ = &parent;
  size_ = parent.getSize();
}

ZrfField* ComposedType::createField(const std::string& name, const ZrfType& type) {
  addField(std::make_unique<ZrfField>(name, &type, size_));
  size_ += type.getSize();
  return fields_.back();
}

void ComposedType::addField(std::unique_ptr<ZrfField> field) {
  // Taken before the move, which leaves the pointer empty.
  fields_.push_back(field.get());
  owned_.push_back(std::move(field));
}

::core::Ref<ZrfObject> ComposedType::createInstance(io::ZrfIO& store) const {
  if (!instantiator_) throw ZrfError("Can't create an instance of type " + name_);
  return instantiator_(store);
}

::core::Ref<io::ZrfList> ComposedType::createList(io::ZrfIO& store) const {
  return ::core::make<io::ZrfList>(store, this, createInstance(store));
}

}  // namespace zrf::core
