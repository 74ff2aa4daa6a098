/*
 * Turns a JSON manifest into a map from asset id to type, size and cache flag, and answers lookups
 * in it. A file that cannot be read or lacks an "assets" array gives no library, while a bad entry
 * inside the array is merely skipped. Types come from the manifest's names or, separately, from a
 * file's extension.
 */
#include "platform/assets/AssetLibrary.h"

#include <algorithm>

#include "core/Class.h"
#include "core/ClassBuilder.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"
#include "platform/sys/Log.h"

namespace platform::assets {

DD_DEFINE_CLASS(AssetLibrary, "platform.assets.AssetLibrary")
void AssetLibrary::registerClass() { core::ClassBuilder<AssetLibrary>{staticClass()}; }

AssetType assetTypeFromName(const std::string& n) {
  // The match is case-sensitive: "image" ends up as Binary.
  if (n == "IMAGE") return AssetType::Image;
  if (n == "SOUND") return AssetType::Sound;
  if (n == "MUSIC") return AssetType::Music;
  if (n == "TEXT") return AssetType::Text;
  return AssetType::Binary;
}

AssetType assetTypeFromPath(const std::string& path) {
  // The last dot of the whole path counts, so "data.v1/readme" yields "v1/readme" and falls
  // through to Binary.
  auto dot = path.rfind('.');
  std::string ext = dot == std::string::npos ? "" : path.substr(dot + 1);
  // The unsigned char parameter matters because tolower is undefined for negative values.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  if (ext == "png" || ext == "jpg" || ext == "jpeg" || ext == "gif" || ext == "bmp") return AssetType::Image;
  // Audio is split by folder: "music/theme.ogg" is Music, "effects/hit.ogg" is Sound.
  if (ext == "ogg" || ext == "wav") return path.find("music/") != std::string::npos ? AssetType::Music : AssetType::Sound;
  if (ext == "txt" || ext == "json" || ext == "xml" || ext == "fnt" || ext == "glsl") return AssetType::Text;
  return AssetType::Binary;
}

core::Ref<AssetLibrary> AssetLibrary::fromManifest(const std::string& path) {
  auto bytes = io::readFile(path);
  if (!bytes) return nullptr;
  // The last argument turns parse exceptions off; broken text comes back as a discarded value,
  // tested first below.
  io::Json doc = io::Json::parse(bytes->begin(), bytes->end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("assets") || !doc["assets"].is_array()) {
    log(LogWarning, "asset manifest " + path + " is not a manifest; ignored");
    return nullptr;
  }
  auto lib = core::make<AssetLibrary>(doc.value("name", std::string("default")));
  for (const auto& a : doc["assets"]) {
    if (!a.is_object() || !a.contains("id") || !a["id"].is_string()) continue;
    Entry e;
    e.type = assetTypeFromName(a.value("type", std::string("BINARY")));
    // A negative or non-numeric size is passed over and stays 0.
    if (a.contains("size") && a["size"].is_number_unsigned()) e.size = a["size"].get<size_t>();
    e.cache = a.value("cache", false);
    // When an id occurs twice, the later entry wins.
    lib->entries_[a["id"].get<std::string>()] = e;
  }
  return lib;
}

const AssetLibrary::Entry* AssetLibrary::find(const std::string& id) const {
  auto it = entries_.find(id);
  // The pointer refers into the map and must not outlive the library; adding other ids does not
  // move it.
  return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace platform::assets
