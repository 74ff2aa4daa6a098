#include "behavior/Attribute.h"

#include "core/ClassBuilder.h"

namespace com::tessary::behavior {

DD_DEFINE_CLASS(Attribute, "com.tessary.behavior.Attribute")

void Attribute::registerClass() {
  core::ClassBuilder<Attribute>(staticClass())
      .field("ID", &Attribute::ID)
      .field("fieldName", &Attribute::fieldName)
      .field("fullName", &Attribute::fullName)
      .field("type", &Attribute::type)
      .field("defaultValue", &Attribute::defaultValue)
      .field("value", &Attribute::value)
      .field("realValue", &Attribute::realValue)
      .field("parent", &Attribute::parent)
      .field("hidden", &Attribute::hidden);
}

Attribute::Attribute(int32_t ID, std::string fieldName, std::string fullName, core::Dynamic value, std::string type,
                     const core::Dynamic& parent, bool hidden)
    : ID(ID),
      fieldName(std::move(fieldName)),
      fullName(std::move(fullName)),
      type(std::move(type)),
      value(std::move(value)),
      hidden(hidden) {
  (void)parent;
}

}  // namespace com::tessary::behavior
