/*
 * Builds a tileset in two stages: read creates it with an empty tile list, then checks each
 * record's identifier and has readTile convert those in range. The tile list is indexed by
 * identifier and grows as needed, so it can contain null slots. Autotile formats are looked up in
 * the game model at that moment, so they must be loaded before a tileset that uses them. Graphics
 * are loaded last, and only when the tileset's atlas is active.
 */
#include "io/TilesetReader.h"

#include <cmath>

#include "core/ClassBuilder.h"
#include "core/Trace.h"
#include "io/zrf/Typedefs.h"
#include "io/zrf/scene/ZrfTile.h"
#include "io/zrf/scene/ZrfTileset.h"
#include "models/GameModel.h"
#include "models/scene/AutotileFormat.h"
#include "models/scene/Tile.h"
#include "models/scene/Tileset.h"
#include "zrf/io/ZrfIntList.h"
#include "zrf/io/ZrfList.h"

namespace com::tessary::io {

using models::scene::Tile;
using models::scene::Tileset;

DD_DEFINE_CLASS(TilesetReader, "com.tessary.io.TilesetReader")

void TilesetReader::registerClass() {
  core::ClassBuilder<TilesetReader>(staticClass())
      .parent<AbstractReader>()
      .ctor<>()
      // A tile record and its tileset; anything else reads nothing.
      .staticFunction("readTile", [](core::Args a) {
        auto* record = core::arg(a, 0).as<zrf::scene::ZrfTile>();
        auto* tileset = core::arg(a, 1).as<Tileset>();
        return record && tileset ? core::Dynamic(readTile(*record, *tileset)) : core::Dynamic();
      });
}

bool TilesetReader::accepts(const std::string& typeName) const {
  // Typedefs::get() comes first in the comma expression so that it has run when ZRF_TILESET is
  // dereferenced.
  static const std::string own = (zrf::Typedefs::get(), zrf::scene::ZrfTileset::ZRF_TILESET->getName());
  return typeName == own;
}

core::Ref<models::Resource> TilesetReader::read(::zrf::core::ZrfObject& object) const {
  auto& r = static_cast<zrf::scene::ZrfTileset&>(object);
  auto tileset = core::make<Tileset>(r.getId(), r.getAtlasID(), r.getName(), r.getAcross(), r.getDown(),
                                     r.getTileWidth(), r.getTileHeight(), r.getReadableImages(),
                                     std::vector<core::Ref<Tile>>());
  auto& list = r.getTiles();
  for (int32_t i = 0, n = list.length(); i < n; ++i) {
    auto& record = list.getNext<zrf::scene::ZrfTile>();
    const int32_t id = record.getId();
    // Negative identifiers are dropped without a trace; they would turn into huge indexes in the
    // size_t casts below.
    if (id < 0) continue;
    // Checked before the resize, so one bad record cannot blow up the list: it never exceeds 32768
    // slots.
    if (id > MAX_TILE_ID) {
      DD_TRACE("Tileset " + std::to_string(tileset->ID) + ": tile ID out of range: " + std::to_string(id));
      continue;
    }
    auto tile = readTile(record, *tileset);
    // Grows only when needed, since records may come in any order. Identifier 5 on an empty list
    // makes six slots, 0 to 4 null until their own records arrive. A repeated identifier replaces
    // the earlier tile.
    if (tileset->tiles.size() <= static_cast<size_t>(id)) tileset->tiles.resize(static_cast<size_t>(id) + 1);
    tileset->tiles[static_cast<size_t>(id)] = tile;
  }
  if (tileset->isAtlasActive()) tileset->loadGraphics();
  return tileset;
}

core::Ref<Tile> TilesetReader::readTile(zrf::scene::ZrfTile& r, Tileset& tileset) {
  const int32_t id = r.getId(), collision = r.getCollision(), frames = r.getFrames();
  std::string metadata = r.getMetadata();
  std::vector<int32_t> durations;
  auto& stored = r.getDurations();
  for (int32_t i = 0, n = stored.length(); i < n; ++i)
    durations.push_back(core::truncToInt(std::floor(stored.readInt() / 10.0) * 10));
  core::Ref<models::scene::AutotileFormat> format;
  // -1 means no autotile. The format also stays null when the game model or its format table does
  // not exist yet, and no trace tells the two cases apart.
  const int32_t autotile = r.getAutotile();
  if (autotile != -1 && models::GameModel::instance && models::GameModel::instance->autotileFormats)
    format = models::GameModel::instance->autotileFormats->get(autotile).asRef<models::scene::AutotileFormat>();
  core::Ref<core::IntMap> merge;
  auto& mergeList = r.getAutotileMerge();
  // An empty list leaves merge null rather than an empty map. Otherwise the map serves as a set,
  // each identifier being both key and value.
  if (mergeList.length() > 0) {
    merge = core::make<core::IntMap>();
    for (int32_t i = 0, n = mergeList.length(); i < n; ++i) {
      const int32_t other = mergeList.readInt();
      merge->set(other, other);
    }
  }
  return Tile::create(id, collision, std::move(metadata), frames, std::move(durations), format, merge, &tileset);
}

}  // namespace com::tessary::io
