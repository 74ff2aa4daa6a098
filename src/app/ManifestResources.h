#pragma once
// Registers the packaged asset manifest with the platform: the asset root and
// the "default" library, either loaded already (to be preloaded) or left for
// the preloader to load by name. Static only.

#include <string>

#include "core/Array.h"
#include "core/Dynamic.h"

class ManifestResources {
 public:
  // platform::assets::AssetLibrary values.
  static core::Ref<core::Array> preloadLibraries;
  static core::Ref<core::Array> preloadLibraryNames;
  static std::string rootPath;

  // config: the start-up settings object or null; its "rootPath" names the
  // asset root.
  static void init(const core::Dynamic& config);

  static void registerClass();
};
