#pragma once
// A named set of packaged assets read from a manifest: each id with its type,
// size and cache flag, and the preload marks start-up fills in.

#include <map>
#include <optional>
#include <string>

#include "core/Object.h"
#include "core/Ref.h"
#include "platform/assets/AssetType.h"

namespace platform::assets {

class AssetLibrary : public core::Object {
  DD_OBJECT(AssetLibrary)
 public:
  struct Entry {
    AssetType type = AssetType::Binary;
    size_t size = 0;
    bool cache = false;
  };

  explicit AssetLibrary(std::string name) : name_(std::move(name)) {}
  // Null when the manifest is missing or not a manifest.
  static core::Ref<AssetLibrary> fromManifest(const std::string& path);

  const std::string& name() const { return name_; }
  const std::map<std::string, Entry>& entries() const { return entries_; }
  void add(const std::string& id, const Entry& e) { entries_[id] = e; }
  const Entry* find(const std::string& id) const;
  // Asset id -> true for the assets to load before start.
  std::map<std::string, bool> preload;

 private:
  std::string name_;
  std::map<std::string, Entry> entries_;
};

}  // namespace platform::assets
