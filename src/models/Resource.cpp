/*
 * Gives game assets their shared identity, a default way to reload and a check on their atlas, and
 * registers these members for access by name.
 */
#include "models/Resource.h"

#include "core/ClassBuilder.h"
#include "models/Atlas.h"
#include "models/GameModel.h"

namespace com::tessary::models {

DD_DEFINE_CLASS(Resource, "com.tessary.models.Resource")

void Resource::registerClass() {
  core::ClassBuilder<Resource>(staticClass())
      .field("ID", &Resource::ID)
      .field("atlasID", &Resource::atlasID)
      .field("name", &Resource::name)
      .field("sID", &Resource::sID)
      .dynamicMethod("loadGraphics", [](Resource& r, core::Args) { return r.loadGraphics(), core::Dynamic(); })
      .dynamicMethod("unloadGraphics", [](Resource& r, core::Args) { return r.unloadGraphics(), core::Dynamic(); })
      .dynamicMethod("reloadGraphics",
                     [](Resource& r, core::Args a) {
                       // A call without an argument behaves like the C++ default of -1.
                       r.reloadGraphics(a.empty() ? -1 : core::arg(a, 0).toInt());
                       return core::Dynamic();
                     })
      .method("isAtlasActive", &Resource::isAtlasActive);
}

// The parameter has been moved from by the time sID is built, so this->name is read instead. That
// relies on name being declared before sID, since members are initialised in declaration order.
Resource::Resource(int32_t ID, std::string name, int32_t atlasID)
    : ID(ID), atlasID(atlasID), name(std::move(name)), sID(std::to_string(ID) + "," + this->name) {}

void Resource::reloadGraphics(int32_t subID) {
  (void)subID;
  // Both calls are virtual, so a derived kind that overrides them gets its own unload and load
  // from this base version.
  unloadGraphics();
  loadGraphics();
}

bool Resource::isAtlasActive() const {
  const GameModel* model = GameModel::instance.get();
  if (!model) return false;
  // An atlas ID the model does not know gives null, which counts as inactive.
  const Atlas* atlas = model->atlas(atlasID);
  return atlas && atlas->active;
}

}  // namespace com::tessary::models
