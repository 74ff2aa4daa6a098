#include "models/scene/Tileset.h"

#include "core/ClassBuilder.h"

namespace com::tessary::models::scene {

DD_DEFINE_CLASS(Tileset, "com.tessary.models.scene.Tileset")

void Tileset::registerClass() {
  core::ClassBuilder<Tileset>(staticClass())
      .parent<Resource>()
      .field("framesAcross", &Tileset::framesAcross)
      .field("framesDown", &Tileset::framesDown)
      .field("tileWidth", &Tileset::tileWidth)
      .field("tileHeight", &Tileset::tileHeight)
      .field("readableImages", &Tileset::readableImages)
      .field("graphicsLoaded", &Tileset::graphicsLoaded)
      .computed("tiles", [](const Tileset& t) {
        auto list = core::make<core::Array>();
        for (const auto& tile : t.tiles) list->push(tile);
        return core::Dynamic(list);
      });
}

Tileset::Tileset(int32_t ID, int32_t atlasID, std::string name, int32_t framesAcross, int32_t framesDown,
                 int32_t tileWidth, int32_t tileHeight, bool readableImages, std::vector<core::Ref<Tile>> tiles)
    : Resource(ID, std::move(name), atlasID),
      framesAcross(framesAcross),
      framesDown(framesDown),
      tileWidth(tileWidth),
      tileHeight(tileHeight),
      tiles(std::move(tiles)),
      readableImages(readableImages) {}

}  // namespace com::tessary::models::scene
