/*
 * Works out where the asset manifest lies and sorts the "default" library into one of two lists
 * for the start-up code: loaded already, or to be loaded by name. Both lists are null until init()
 * has run, and each call replaces them with new ones.
 */
#include "app/ManifestResources.h"

#include "core/ClassBuilder.h"
#include "core/Maps.h"
#include "platform/assets/Assets.h"

core::Ref<core::Array> ManifestResources::preloadLibraries;
core::Ref<core::Array> ManifestResources::preloadLibraryNames;
std::string ManifestResources::rootPath;

void ManifestResources::init(const core::Dynamic& config) {
  preloadLibraries = core::make<core::Array>();
  preloadLibraryNames = core::make<core::Array>();
  // Keeps a root path from an earlier call from surviving when the new settings name none.
  rootPath.clear();
  if (auto* map = config.as<core::StringMap>(); map && map->exists(std::string_view("rootPath")))
    rootPath = map->get(std::string_view("rootPath")).toString();
  // No slash is added after rootPath: if the platform's root is "/game", "data/" leads to
  // "/game/data/manifest/default.json", but "data" to "/game/datamanifest/default.json".
  platform::assets::setRootPath(rootPath);
  // The manifest lies under the asset root the platform resolved (the
  // executable's folder, or the folder the environment names).
  platform::assets::setLibraryPath("default", platform::assets::rootPath() + "/" + rootPath + "manifest/default.json");
  if (core::Ref<platform::assets::AssetLibrary> lib = platform::assets::getLibrary("default"))
    preloadLibraries->push(core::Dynamic(lib));
  else
    preloadLibraryNames->push(core::Dynamic("default"));
}

namespace {
class ManifestResourcesClass : public core::Object {
  DD_OBJECT(ManifestResourcesClass)
};
DD_DEFINE_CLASS(ManifestResourcesClass, "ManifestResources")
void ManifestResourcesClass::registerClass() {
  core::ClassBuilder<ManifestResourcesClass>(staticClass())
      .staticField("preloadLibraries", &ManifestResources::preloadLibraries)
      .staticField("preloadLibraryNames", &ManifestResources::preloadLibraryNames)
      .staticField("rootPath", &ManifestResources::rootPath)
      .staticFunction("init", [](core::Args a) {
        ManifestResources::init(core::arg(a, 0));
        return core::Dynamic();
      });
}
}  // namespace

void ManifestResources::registerClass() { ManifestResourcesClass::registerClass(); }
