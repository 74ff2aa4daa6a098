#include "models/scene/Tile.h"

#include "core/ClassBuilder.h"

namespace com::tessary::models::scene {

DD_DEFINE_CLASS(Tile, "com.tessary.models.scene.Tile")

void Tile::registerClass() {
  core::ClassBuilder<Tile>(staticClass())
      .field("tileID", &Tile::tileID)
      .field("collisionID", &Tile::collisionID)
      .field("metadata", &Tile::metadata)
      .field("frameIndex", &Tile::frameIndex)
      .field("autotileFormat", &Tile::autotileFormat)
      .field("autotileMergeSet", &Tile::autotileMergeSet)
      .field("currFrame", &Tile::currFrame)
      .field("currTime", &Tile::currTime)
      .field("updateSource", &Tile::updateSource);
}

Tile::Tile(int32_t tileID, int32_t collisionID, std::string metadata, int32_t frameIndex, std::vector<int32_t> durations,
           core::Ref<AutotileFormat> autotileFormat, core::Ref<core::IntMap> autotileMergeSet, Tileset* parent)
    : tileID(tileID),
      collisionID(collisionID),
      metadata(std::move(metadata)),
      frameIndex(frameIndex),
      parent(parent),
      autotileFormat(std::move(autotileFormat)),
      autotileMergeSet(std::move(autotileMergeSet)),
      durations(std::move(durations)) {}

}  // namespace com::tessary::models::scene
