/*
 * Lets a group be constructed by name from an integer ID and a string, and exposes both as fields.
 */
#include "models/GroupDef.h"

#include "core/ClassBuilder.h"

namespace com::tessary::models {

DD_DEFINE_CLASS(GroupDef, "com.tessary.models.GroupDef")

void GroupDef::registerClass() {
  core::ClassBuilder<GroupDef>(staticClass())
      .ctor<int32_t, std::string>()
      .field("ID", &GroupDef::ID)
      .field("name", &GroupDef::name);
}

}  // namespace com::tessary::models
