#pragma once
// One tile of a tileset: its identifier, collision shape, metadata, place on
// the tileset image, frame durations and autotile format. Refers to its
// tileset (a plain pointer: the tileset owns its tiles) and shares its
// format. The images and animation come with the scene work.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Maps.h"
#include "models/scene/AutotileFormat.h"

namespace com::tessary::models::scene {

class Tileset;

class Tile : public core::Object {
  DD_OBJECT(Tile)

 public:
  Tile(int32_t tileID, int32_t collisionID, std::string metadata, int32_t frameIndex, std::vector<int32_t> durations,
       core::Ref<AutotileFormat> autotileFormat, core::Ref<core::IntMap> autotileMergeSet, Tileset* parent);

  int32_t tileID;
  int32_t collisionID;
  std::string metadata;
  int32_t frameIndex;
  Tileset* parent;
  core::Ref<AutotileFormat> autotileFormat;
  // Tile identifier to itself; null when the tile merges with nothing.
  core::Ref<core::IntMap> autotileMergeSet;
  std::vector<int32_t> durations;
  int32_t currFrame = 0;
  int32_t currTime = 0;
  bool updateSource = false;
};

}  // namespace com::tessary::models::scene
