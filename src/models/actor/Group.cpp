#include "models/actor/Group.h"

#include "core/ClassBuilder.h"

namespace com::tessary::models::actor {

DD_DEFINE_CLASS(Group, "com.tessary.models.actor.Group")

void Group::registerClass() {
  core::ClassBuilder<Group>(staticClass())
      .ctor<int32_t, std::string>()
      // The engine adds every actor it makes to its group's list: a write that
      // is no list leaves the one it has.
      .keptField("list", &Group::list)
      .field("name", &Group::name)
      .field("ID", &Group::ID)
      .field("sID", &Group::sID)
      .dynamicMethod("addChild", [](Group& g, core::Args a) { return g.addChild(core::arg(a, 0)), core::Dynamic(); })
      .dynamicMethod("removeChild",
                     [](Group& g, core::Args a) { return g.removeChild(core::arg(a, 0)), core::Dynamic(); });
}

Group::Group(int32_t ID, std::string name)
    : list(core::make<core::Array>()),
      name(std::move(name)),
      ID(ID),
      sID("[Group " + std::to_string(ID) + "," + this->name + "]") {}

}  // namespace com::tessary::models::actor
