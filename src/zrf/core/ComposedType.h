#pragma once
// A record type: an optional parent type, its own fields in layout order and
// an instantiator that makes record objects of its class. Owns its fields;
// refers to its parent and the fields' types. Built once by a record class's
// initializeType and kept for the process.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "zrf/core/ZrfField.h"
#include "zrf/core/ZrfType.h"

namespace zrf::io {
class ZrfList;
class ZrfReader;
}  // namespace zrf::io

namespace zrf::core {

class ComposedType : public ZrfType {
 public:
  using Instantiator = std::function<::core::Ref<ZrfObject>(io::ZrfIO& store)>;

  explicit ComposedType(std::string name) : ZrfType(std::move(name), 0) {}

  // Starts the own fields at the parent's size; call before the first field.
  void inherit(const ComposedType& parent);
  // Appends a field at the current size and grows the size by the field type's.
  ZrfField* createField(const std::string& name, const ZrfType& type);

  const ComposedType* getParent() const noexcept { return parent_; }
  // The own fields only; the parent's stay in the parent's list.
  const std::vector<ZrfField*>& getFields() const noexcept { return fields_; }
  // Whether schema substitution has moved an own field away from the offset
  // createField gave it. Until then a record class may read its own fields at
  // the offsets of its table; from then on it reads them at the fields'
  // addresses.
  bool fieldsMoved() const noexcept { return fieldsMoved_; }

  void setInstantiator(Instantiator instantiator) { instantiator_ = std::move(instantiator); }
  ::core::Ref<ZrfObject> createInstance(io::ZrfIO& store) const override;
  // A record list over the store with one element object of this type.
  ::core::Ref<io::ZrfList> createList(io::ZrfIO& store) const;

 protected:
  void addField(std::unique_ptr<ZrfField> field);

  friend class io::ZrfReader;

  const ComposedType* parent_ = nullptr;
  std::vector<ZrfField*> fields_;
  bool fieldsMoved_ = false;

 private:
  std::vector<std::unique_ptr<ZrfField>> owned_;
  Instantiator instantiator_;
};

}  // namespace zrf::core
