#pragma once
// What the checks and review images read: the packaged tree (game/), the
// generators' side files (content-stage/*/meta/*.json) and the palette and
// pixel font of content/. Loads the side files once; refers to the folders.

#include "contentkit/Image.h"
#include "contentkit/Palette.h"
#include "fontgen/FontSheet.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <string>

namespace tools::content {

class ContentTree {
 public:
  ContentTree(std::filesystem::path game, std::filesystem::path stage, std::filesystem::path content);

  const std::filesystem::path& game() const { return game_; }
  const std::filesystem::path& content() const { return content_; }
  const Palette& palette() const { return palette_; }
  // Side files by name ("sprite-100", "font-50", "scene-1-tiles", ...).
  const std::map<std::string, nlohmann::json>& meta() const { return meta_; }
  const nlohmann::json* metaOf(const std::string& name) const;
  Image image(const std::string& assetId) const;
  // A packaged font ("assets/graphics/1x/font-41") read back from its description
  // and page: glyph cells, offsets, advances and page positions.
  FontSheet packagedFont(const std::string& stem) const;
  // The game's pixel font in the given ink, for labels on review images.
  FontSheet labelFont(std::uint32_t inkRgba) const;

 private:
  std::filesystem::path game_;
  std::filesystem::path content_;
  Palette palette_;
  std::map<std::string, nlohmann::json> meta_;
};

}  // namespace tools::content
