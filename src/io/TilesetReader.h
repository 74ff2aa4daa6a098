#pragma once
// Builds a Tileset with its tiles from a tileset record: tiles stored at
// their identifiers, durations cut to the 10 ms step, autotile formats taken
// from the game model. No state.

#include "io/AbstractReader.h"

namespace com::tessary::io::zrf::scene {
class ZrfTile;
}
namespace com::tessary::models::scene {
class Tile;
class Tileset;
}  // namespace com::tessary::models::scene

namespace com::tessary::io {

class TilesetReader : public AbstractReader {
  DD_OBJECT(TilesetReader)

 public:
  // The largest tile identifier a scene's tile file can name.
  static constexpr int32_t MAX_TILE_ID = 32767;

  // "ZrfTileset".
  bool accepts(const std::string& typeName) const override;
  // Tile identifiers above MAX_TILE_ID are skipped with a trace.
  core::Ref<models::Resource> read(::zrf::core::ZrfObject& record) const override;
  static core::Ref<models::scene::Tile> readTile(zrf::scene::ZrfTile& record, models::scene::Tileset& tileset);
};

}  // namespace com::tessary::io
