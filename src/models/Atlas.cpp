/*
 * Exposes an atlas to access by name and builds it from four values; `active` is not passed in but
 * copied from allScenes.
 */
#include "models/Atlas.h"

#include "core/Array.h"
#include "core/ClassBuilder.h"

namespace com::tessary::models {

DD_DEFINE_CLASS(Atlas, "com.tessary.models.Atlas")

void Atlas::registerClass() {
  core::ClassBuilder<Atlas>(staticClass())
      .field("ID", &Atlas::ID)
      .field("name", &Atlas::name)
      .field("allScenes", &Atlas::allScenes)
      .field("active", &Atlas::active)
      .computed("members", [](const Atlas& a) {
        // Each read builds a new array, so pushing to it by name leaves the atlas's own list
        // unchanged.
        auto list = core::make<core::Array>();
        for (int32_t id : a.members) list->push(id);
        return core::Dynamic(list);
      });
}

Atlas::Atlas(int32_t ID, std::string name, bool allScenes, std::vector<int32_t> members)
    : ID(ID), name(std::move(name)), allScenes(allScenes), active(allScenes), members(std::move(members)) {}

}  // namespace com::tessary::models
