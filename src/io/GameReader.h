#pragma once
// Reads the game record into the game model's definitions: tile collision
// shapes, atlases, autotile formats, groups, which groups collide and the
// default game attributes. The data loader calls it once, when the game model
// is built; static operations only, every result new and owned by the model.

#include <vector>

#include "core/Maps.h"
#include "core/Ref.h"

namespace com::tessary::io::zrf::game {
class ZrfGame;
}
namespace com::tessary::models {
class CollisionGroupDef;
class GameModel;
class GroupDef;
}  // namespace com::tessary::models

namespace com::tessary::io {

class GameReader {
 public:
  // Fills the model's definitions from the record; groups and pairs as the
  // file lists them, the built-in groups are the model's to add.
  static void read(zrf::game::ZrfGame& game, models::GameModel& model);

  // Shape identifier to B2PolygonShape; shapes the physics refuses are skipped
  // with "Invalid tile shape skipped: " + identifier.
  static core::Ref<core::IntMap> readShapes(zrf::game::ZrfGame& game);
  // Atlas identifier to Atlas.
  static core::Ref<core::IntMap> readAtlases(zrf::game::ZrfGame& game);
  // Format identifier to AutotileFormat.
  static core::Ref<core::IntMap> readAutotileFormats(zrf::game::ZrfGame& game);
  // Throws "GameModel - group ID out of range: " + id above the largest group
  // identifier the collision matrix holds.
  static std::vector<core::Ref<models::GroupDef>> readGroups(zrf::game::ZrfGame& game);
  static std::vector<core::Ref<models::CollisionGroupDef>> readCollisionGroups(zrf::game::ZrfGame& game);
  // Never null: a game without attributes has an empty map.
  static core::Ref<core::StringMap> readGameAttributes(zrf::game::ZrfGame& game);
};

}  // namespace com::tessary::io
