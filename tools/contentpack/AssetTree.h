#pragma once
// The packaged asset tree being assembled from generated units: which file
// goes to which asset id, the manifest that lists them and the preload list.
// Refers to the unit folders on disk; owns only the list of entries.

#include <filesystem>
#include <map>
#include <string>

namespace tools::content {

class AssetTree {
 public:
  // Adds every file under <unit>/game/ under its relative path as id. A file
  // already added from another unit is an error naming both.
  void addUnit(const std::filesystem::path& unit);
  const std::map<std::string, std::filesystem::path>& entries() const { return entries_; }

  // The asset type the manifest gives an id: IMAGE, SOUND, MUSIC, TEXT or BINARY.
  static std::string typeOf(const std::string& id);
  // {"name": "default", "assets": [{"id", "type", "size", "cache": false}]}, sorted by id.
  std::string manifest() const;
  // Strips, tileset, backgrounds and font pairs of the `scaleFolder` folder with
  // the folder written as "IMG_BASE", then the sound effects; one per line.
  std::string preloadList(const std::string& scaleFolder) const;

 private:
  std::map<std::string, std::filesystem::path> entries_;
};

}  // namespace tools::content
