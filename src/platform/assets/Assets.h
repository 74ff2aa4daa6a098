#pragma once
// Access to the packaged asset tree: the root path, the manifest of packaged
// ids, lookups by id (bytes, text, images, sounds) and the image and sound cache. A missing
// asset is logged once and gives null, except through requireBitmapData.

#include <optional>
#include <string>

#include "core/Ref.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/assets/AssetType.h"
#include "platform/display/BitmapData.h"
#include "platform/io/ByteArray.h"

namespace platform::media {
class Sound;
}

namespace platform::assets {

// Empty means the directory of the executable; PLATFORM_ASSET_ROOT overrides.
void setRootPath(const std::string& path);
std::string rootPath();
// Loads the manifest of a library; without one every file under the root
// counts as packaged.
void setLibraryPath(const std::string& name, const std::string& manifestPath);
core::Ref<AssetLibrary> getLibrary(const std::string& name);

bool exists(const std::string& id, AssetType type = AssetType::Any);
core::Ref<io::ByteArray> getBytes(const std::string& id);
// UTF-8 with a byte-order mark removed.
std::optional<std::string> getText(const std::string& id);
// A decoded transparent image; with useCache the same shared image for later
// cached calls. Null when missing or undecodable.
core::Ref<display::BitmapData> getBitmapData(const std::string& id, bool useCache = true);
// As getBitmapData; a missing image throws core::ThrownString
// 'There is no image asset with the id "<id>"'.
core::Ref<display::BitmapData> requireBitmapData(const std::string& id, bool useCache = false);
// A fully decoded sound; with useCache the same shared sound for later cached
// calls. Null when missing or undecodable.
core::Ref<media::Sound> getSound(const std::string& id, bool useCache = true);
// A streaming sound, a new one per call (each keeps its own decoder). Null when
// missing or not Ogg Vorbis.
core::Ref<media::Sound> getMusic(const std::string& id);
// The file of the id, or "" when missing.
std::string getPath(const std::string& id);
// Drops the cached images and sounds.
void clearCache();

// Whether an id may name a file of the tree at all (relative, no "..", no
// backslash).
bool isSafeId(const std::string& id);

}  // namespace platform::assets
