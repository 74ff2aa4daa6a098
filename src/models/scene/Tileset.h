#pragma once
// A tileset resource: the grid of its image, its tiles by identifier (null
// where no tile has an identifier) and the display tileset tile layers draw
// from. The display tileset sits on a padded sheet in which every tile has a
// one-pixel gutter of its own edge pixels, so that what is drawn beside a
// tile's border is its own edge colour. Owns its tiles, its image and sheet.

#include <cstdint>
#include <string>
#include <vector>

#include "models/Resource.h"
#include "models/scene/Tile.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Tileset.h"
#include "platform/geom/Rectangle.h"

namespace com::tessary::models::scene {

class Tileset : public Resource {
  DD_OBJECT(Tileset)

 public:
  Tileset(int32_t ID, int32_t atlasID, std::string name, int32_t framesAcross, int32_t framesDown,
          int32_t tileWidth, int32_t tileHeight, bool readableImages, std::vector<core::Ref<Tile>> tiles);

  int32_t framesAcross;
  int32_t framesDown;
  int32_t tileWidth;
  int32_t tileHeight;
  std::vector<core::Ref<Tile>> tiles;
  bool readableImages;
  core::Ref<platform::display::BitmapData> pixels;
  bool graphicsLoaded = false;
  core::Ref<platform::display::Tileset> flTileset;
  // Tile identifier to the rectangle id of its tile in flTileset; -1 where
  // no tile is registered.
  std::vector<int32_t> sheetMap;

  static platform::geom::Rectangle temp;

  void loadGraphics() override;
  void unloadGraphics() override;
  // -1 reloads everything; another index one tile's own images.
  void reloadGraphics(int32_t subID = -1) override;
  void setupFLTileset();
  // The padded sheet of an image, in drawing pixels.
  core::Ref<platform::display::BitmapData> convertPixels(const platform::display::BitmapData& image) const;
  // The rectangle of a tile on the padded sheet, in drawing pixels: (0, 0)
  // for an identifier without a tile.
  platform::geom::Rectangle getImageSourceForTile(int32_t tileID, int32_t tileWidth,
                                                  int32_t tileHeight) const;
  // The display tile id of a tile; 0 for one that is not registered.
  int32_t sheetID(int32_t tileID) const {
    return tileID >= 0 && static_cast<size_t>(tileID) < sheetMap.size() &&
                   sheetMap[static_cast<size_t>(tileID)] >= 0
               ? sheetMap[static_cast<size_t>(tileID)]
               : 0;
  }
};

}  // namespace com::tessary::models::scene
