#pragma once
// One tile of a tileset: its identifier, collision shape, metadata, place on
// the tileset image and, for tiles that change over time, its frame
// durations, its own strip of frame images and the frame shown. An autotile
// also owns one sub-tile per distinct look of its format, each with a strip
// composed from quarter-tile pieces of the autotile's image. Cells of tile
// layers share the tile object. Refers to its tileset by a plain pointer (the
// tileset owns its tiles); owns its images and sub-tiles.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Maps.h"
#include "models/scene/AutotileFormat.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Tileset.h"
#include "platform/geom/Rectangle.h"

namespace com::tessary::models::scene {

class Tileset;

class Tile : public core::Object {
  DD_OBJECT(Tile)

 public:
  // The tile, its sub-tiles when it has a format, and its images when its
  // tileset's atlas is active.
  static core::Ref<Tile> create(int32_t tileID, int32_t collisionID, std::string metadata, int32_t frameIndex,
                                std::vector<int32_t> durations, core::Ref<AutotileFormat> autotileFormat,
                                core::Ref<core::IntMap> autotileMergeSet, Tileset* parent);
  // Construction without loading: create() loads afterwards.
  Tile(int32_t tileID, int32_t collisionID, std::string metadata, int32_t frameIndex,
       std::vector<int32_t> durations, core::Ref<AutotileFormat> autotileFormat,
       core::Ref<core::IntMap> autotileMergeSet, Tileset* parent);

  int32_t tileID;
  int32_t collisionID;
  std::string metadata;
  int32_t frameIndex;
  Tileset* parent;
  core::Ref<AutotileFormat> autotileFormat;
  // One per look of the format, in look order; empty for other tiles.
  std::vector<core::Ref<Tile>> autotiles;
  // Tile identifier to itself; null when the tile merges with nothing.
  core::Ref<core::IntMap> autotileMergeSet;
  core::Ref<platform::display::BitmapData> pixels;
  std::vector<int32_t> durations;
  int32_t currFrame = 0;
  int32_t currTime = 0;
  bool updateSource = false;
  // A display tileset on pixels, rectangle i being frame i.
  core::Ref<platform::display::Tileset> data;

  static platform::geom::Rectangle dummyRect;

  bool hasAutotiles() const { return autotileFormat != nullptr; }

  // Advances the animation by at most one frame; nothing while paused.
  void update(double elapsed);
  // The current frame's rectangle in pixels, in drawing pixels.
  platform::geom::Rectangle getSource(int32_t tileWidth, int32_t tileHeight) const;
  void loadGraphics();
  void unloadGraphics();
  // Installs a frame strip; a null image changes nothing.
  void loadAnimationPixels(const core::Ref<platform::display::BitmapData>& image);
  // One strip per look of the format, in look order. A look without corners
  // stays transparent.
  std::vector<core::Ref<platform::display::BitmapData>> createAutotileAnimations(
      const platform::display::BitmapData& image, const AutotileFormat& format) const;
  // dummyRect moved to the piece of the point at the offset; its size is set
  // by the caller.
  static const platform::geom::Rectangle& sourceRect(const platform::geom::Point& point, int32_t offset);
};

}  // namespace com::tessary::models::scene
