#pragma once
// The game definition that lives for the whole run: groups, which groups
// collide, default game attributes, tile collision shapes, atlases, autotile
// formats and the scene list. A lazily built singleton: the data loader reads
// the game file into it (through io::GameReader) and the scene list, and
// releases those readers once read.
// Owns everything it holds; publishes its collision matrix to the physics
// filter, which only refers to it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Maps.h"
#include "core/Ref.h"
#include "models/CollisionGroupDef.h"
#include "models/GroupDef.h"

namespace com::tessary::models {

class Atlas;

class GameModel : public core::Object {
  DD_OBJECT(GameModel)

 public:
  using CollisionMap = std::vector<std::vector<bool>>;

  static constexpr int32_t INHERIT_GROUP_ID = -1000;
  static constexpr int32_t REGIONS_GROUP_ID = -2;
  static constexpr int32_t PLAYERS_GROUP_ID = 0;
  static constexpr int32_t TERRAIN_GROUP_ID = 1;
  static constexpr int32_t DOODADS_GROUP_ID = 2;
  static constexpr int32_t ACTORS_GROUP_ID = 3;
  // The matrix is square in the largest group identifier.
  static constexpr int32_t MAX_GROUP_ID = 1023;

  static core::Ref<GameModel> instance;
  // Rows of booleans, symmetric; null while no model is built.
  static std::unique_ptr<CollisionMap> collisionMap;

  // Builds the model on the first call after start or resetStatics.
  static GameModel& get();
  static void resetStatics();
  // Bounds-checked lookup in the current matrix: false outside it.
  static bool collides(int32_t group1, int32_t group2) noexcept;

  // The file's groups in order, then Regions, Players, Terrain, Doodads, Actors.
  std::vector<core::Ref<GroupDef>> groups;
  // Group identifier to Array of the identifiers it collides with.
  core::Ref<core::IntMap> groupsCollidesWith;
  std::vector<core::Ref<CollisionGroupDef>> collisionGroups;
  core::Ref<core::StringMap> gameAttributes;
  // Shape identifier to B2PolygonShape.
  core::Ref<core::IntMap> shapes;
  // Atlas identifier to Atlas.
  core::Ref<core::IntMap> atlases;
  // Scene identifier to Scene; null until loadScenes.
  core::Ref<core::IntMap> scenes;
  // Format identifier to AutotileFormat.
  core::Ref<core::IntMap> autotileFormats;

  // Fills scenes from the data loader's scene list and releases that reader.
  void loadScenes();
  Atlas* atlas(int32_t id) const;

  // Builds from the data loader's game file; use get().
  GameModel();

 private:
  // Adds the built-in groups and the collision matrix to what was read.
  void build();
};

}  // namespace com::tessary::models
