#pragma once
// Kinds of packaged assets, as the manifest names them.

#include <string>

namespace platform::assets {

enum class AssetType { Any, Image, Sound, Music, Text, Binary };

// "IMAGE", "SOUND", ... to the type; Binary for unknown names.
AssetType assetTypeFromName(const std::string& name);
// The type a file's extension suggests (developer runs without a manifest).
AssetType assetTypeFromPath(const std::string& path);

}  // namespace platform::assets
