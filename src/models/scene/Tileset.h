#pragma once
// A tileset resource: the grid of its image and its tiles by identifier
// (null where no tile has an identifier). Owns its tiles. The image and the
// display tileset come with the scene work.

#include <cstdint>
#include <string>
#include <vector>

#include "models/Resource.h"
#include "models/scene/Tile.h"

namespace com::tessary::models::scene {

class Tileset : public Resource {
  DD_OBJECT(Tileset)

 public:
  Tileset(int32_t ID, int32_t atlasID, std::string name, int32_t framesAcross, int32_t framesDown, int32_t tileWidth,
          int32_t tileHeight, bool readableImages, std::vector<core::Ref<Tile>> tiles);

  int32_t framesAcross;
  int32_t framesDown;
  int32_t tileWidth;
  int32_t tileHeight;
  std::vector<core::Ref<Tile>> tiles;
  bool readableImages;
  bool graphicsLoaded = false;
};

}  // namespace com::tessary::models::scene
