/*
 * Builds the single game model and answers collision queries from it. The constructor has the data
 * loader read the game file into the members, then build adds the built-in groups, turns the
 * collision pairs into lists and a symmetric matrix, and publishes that matrix to the physics
 * filter. The filter holds a bare pointer to what the static collisionMap owns, so the two must
 * change together. Scenes come later through loadScenes, which uses up the data loader's scene
 * list reader.
 */
#include "models/GameModel.h"

#include <algorithm>

#include "box2D/dynamics/B2ContactFilter.h"
#include "core/ClassBuilder.h"
#include "core/ThrownString.h"
#include "core/Trace.h"
#include "engine/Data.h"
#include "engine/DataLoadError.h"
#include "engine/Engine.h"
#include "io/GameReader.h"
#include "io/zrf/game/ZrfGame.h"
#include "io/zrf/scene/ZrfSceneHeader.h"
#include "models/Atlas.h"
#include "models/Scene.h"
#include "zrf/io/ZrfList.h"
#include "zrf/io/ZrfReader.h"

namespace com::tessary::models {

using box2D::dynamics::B2ContactFilter;

DD_DEFINE_CLASS(GameModel, "com.tessary.models.GameModel")

core::Ref<GameModel> GameModel::instance;
std::unique_ptr<GameModel::CollisionMap> GameModel::collisionMap;

namespace {
// The readers by name take the game record; anything else reads nothing.
template <class Read>
core::Dynamic readFromGameRecord(core::Args a, Read read) {
  auto* game = core::arg(a, 0).as<io::zrf::game::ZrfGame>();
  return game ? read(*game) : core::Dynamic();
}

template <class V>
core::Dynamic arrayOfRefs(const std::vector<core::Ref<V>>& items) {
  return core::Dynamic(core::Array::of(items));
}
}  // namespace

void GameModel::registerClass() {
  core::ClassBuilder<GameModel>(staticClass())
      .field("groupsCollidesWith", &GameModel::groupsCollidesWith)
      .field("gameAttributes", &GameModel::gameAttributes)
      .field("shapes", &GameModel::shapes)
      .field("atlases", &GameModel::atlases)
      .field("scenes", &GameModel::scenes)
      .field("autotileFormats", &GameModel::autotileFormats)
      // Both lists are fixed once the model is built: by name they read as new
      // arrays of the model's own definitions.
      .computed("groups", [](const GameModel& m) { return arrayOfRefs(m.groups); })
      .computed("collisionGroups", [](const GameModel& m) { return arrayOfRefs(m.collisionGroups); })
      .method("loadScenes", &GameModel::loadScenes)
      .dynamicMethod("readShapes",
                     [](GameModel&, core::Args a) {
                       // The model is not passed on: the shapes read go back to the caller and do
                       // not replace the model's own. The other readers by name work the same way.
                       return readFromGameRecord(a, [](auto& g) { return core::Dynamic(io::GameReader::readShapes(g)); });
                     })
      .dynamicMethod("readAtlases",
                     [](GameModel&, core::Args a) {
                       return readFromGameRecord(a, [](auto& g) { return core::Dynamic(io::GameReader::readAtlases(g)); });
                     })
      .dynamicMethod("readAutotileFormats",
                     [](GameModel&, core::Args a) {
                       return readFromGameRecord(
                           a, [](auto& g) { return core::Dynamic(io::GameReader::readAutotileFormats(g)); });
                     })
      .dynamicMethod("readGroups",
                     [](GameModel&, core::Args a) {
                       return readFromGameRecord(a, [](auto& g) { return arrayOfRefs(io::GameReader::readGroups(g)); });
                     })
      .dynamicMethod("readCollisionGroups",
                     [](GameModel&, core::Args a) {
                       return readFromGameRecord(
                           a, [](auto& g) { return arrayOfRefs(io::GameReader::readCollisionGroups(g)); });
                     })
      .staticValue("INHERIT_GROUP_ID", [] { return core::Dynamic(INHERIT_GROUP_ID); })
      .staticValue("REGIONS_GROUP_ID", [] { return core::Dynamic(REGIONS_GROUP_ID); })
      .staticValue("PLAYERS_GROUP_ID", [] { return core::Dynamic(PLAYERS_GROUP_ID); })
      .staticValue("TERRAIN_GROUP_ID", [] { return core::Dynamic(TERRAIN_GROUP_ID); })
      .staticValue("DOODADS_GROUP_ID", [] { return core::Dynamic(DOODADS_GROUP_ID); })
      .staticValue("ACTORS_GROUP_ID", [] { return core::Dynamic(ACTORS_GROUP_ID); })
      .staticValue("instance", [] { return core::Dynamic(instance); })
      // Rows of Booleans, first group then second; null before the model is built.
      .staticValue("collisionMap",
                   [] {
                     if (!collisionMap) return core::Dynamic();
                     // The matrix is copied cell by cell, so changing the returned rows does not
                     // change which groups collide.
                     auto rows = core::make<core::Array>();
                     for (const auto& row : *collisionMap) {
                       auto cells = core::make<core::Array>();
                       for (bool cell : row) cells->push(core::Dynamic(static_cast<bool>(cell)));
                       rows->push(core::Dynamic(cells));
                     }
                     return core::Dynamic(rows);
                   })
      .staticFunction("readGameAttributes",
                      [](core::Args a) {
                        return readFromGameRecord(
                            a, [](auto& g) { return core::Dynamic(io::GameReader::readGameAttributes(g)); });
                      })
      .staticFunction("get", [](core::Args) { return core::Dynamic(&get()); })
      .staticFunction("resetStatics", [](core::Args) { return resetStatics(), core::Dynamic(); });
}

GameModel& GameModel::get() {
  // instance is set only once the constructor has finished. Code running inside readGame or build
  // must use the model it was given, because a get() there would start another build. If
  // construction throws, instance stays null and the next call tries again.
  if (!instance) instance = core::make<GameModel>();
  return *instance;
}

void GameModel::resetStatics() {
  instance = nullptr;
  // The filter's pointer is cleared before the matrix is freed, so it never refers to a destroyed
  // one.
  B2ContactFilter::collisionMap = nullptr;
  collisionMap.reset();
}

bool GameModel::collides(int32_t group1, int32_t group2) noexcept {
  const CollisionMap* map = collisionMap.get();
  // The sign checks come before the casts, since a negative value cast to size_t becomes huge.
  // Regions (-2) has no row, so its result is false even when groupsCollidesWith records a pair
  // for it.
  if (!map || group1 < 0 || group2 < 0 || static_cast<size_t>(group1) >= map->size()) return false;
  const auto& row = (*map)[static_cast<size_t>(group1)];
  return static_cast<size_t>(group2) < row.size() && row[static_cast<size_t>(group2)];
}

GameModel::GameModel() {
  // This must run before build, which sizes the matrix and fills the lists from the groups and
  // pairs read here.
  Data::get().readGame(*this);
  build();
}

void GameModel::build() {
  static const std::pair<int32_t, const char*> builtIn[] = {
      {REGIONS_GROUP_ID, "Regions"}, {PLAYERS_GROUP_ID, "Players"}, {TERRAIN_GROUP_ID, "Terrain"},
      {DOODADS_GROUP_ID, "Doodads"}, {ACTORS_GROUP_ID, "Actors"}};
  // Identifiers are not compared with those already read, so a file group with ID 0 stays in the
  // list beside Players.
  for (const auto& [id, name] : builtIn) groups.push_back(core::make<GroupDef>(id, name));

  groupsCollidesWith = core::make<core::IntMap>();

  // Negative identifiers do not affect the size. If the file adds groups 4 and 7, largest is 7 and
  // the matrix is 8 by 8; with built-in groups alone it is 4 by 4.
  int32_t largest = 0;
  for (const auto& g : groups) largest = std::max(largest, g->ID);
  const auto n = static_cast<size_t>(largest) + 1;
  auto matrix = std::make_unique<CollisionMap>(n, std::vector<bool>(n, false));

  if (Engine::NO_PHYSICS)
    for (const auto& g : groups) collisionGroups.push_back(core::make<CollisionGroupDef>(g->ID, REGIONS_GROUP_ID));

  // Finds the group's list or creates and stores an empty one. For a pair of equal identifiers the
  // second call therefore returns the list made by the first.
  auto listOf = [this](int32_t id) {
    core::Dynamic v = groupsCollidesWith->get(id);
    if (auto* list = v.as<core::Array>()) return core::Ref<core::Array>(list);
    auto list = core::make<core::Array>();
    groupsCollidesWith->set(id, core::Dynamic(list));
    return list;
  };
  auto inRange = [largest](int32_t id) { return id >= 0 && id <= largest; };
  for (const auto& pair : collisionGroups) {
    const int32_t a = pair->group1, b = pair->group2;
    auto listA = listOf(a);
    auto listB = listOf(b);
    // Cells exist only for 0 to largest, while the lists take every pair. With largest 4, the pair
    // (1, 4) sets cells [1][4] and [4][1]; the pair (3, -2) sets none, but is still recorded in
    // both lists.
    if ((!Engine::NO_PHYSICS || (a >= 0 && b >= 0)) && inRange(a) && inRange(b)) {
      (*matrix)[static_cast<size_t>(a)][static_cast<size_t>(b)] = true;
      (*matrix)[static_cast<size_t>(b)][static_cast<size_t>(a)] = true;
    }
    // Repeats are kept: a pair (2, 2) pushes 2 twice onto the same list, while its matrix cell is
    // simply true.
    listA->push(b);
    listB->push(a);
  }
  // Replacing the matrix frees any earlier one, so the filter has to be pointed at the new one
  // straight afterwards.
  collisionMap = std::move(matrix);
  B2ContactFilter::collisionMap = collisionMap.get();
}

void GameModel::loadScenes() {
  // The new map is in place before reading starts, so a failure partway leaves the scenes read up
  // to that point.
  scenes = core::make<core::IntMap>();
  Data& data = Data::get();
  try {
    // A null reader takes the same error path as a wrong root. This includes a second call after a
    // successful one, because the reader is released at the end.
    auto list = data.sceneListZrf ? data.sceneListZrf->getRoot().asRef<::zrf::io::ZrfList>() : nullptr;
    if (!list) throw core::ThrownString("Data - Unexpected root in assets/data/scenes.zrf");
    // The element type is checked only when there are elements; an empty list passes and gives an
    // empty scene map.
    if (list->length() > 0 && list->getType() != io::zrf::scene::ZrfSceneHeader::ZRF_SCENE_HEADER)
      throw core::ThrownString("Data - Unexpected root in assets/data/scenes.zrf");
    for (int32_t i = 0, n = list->length(); i < n; ++i) {
      // getNext moves through the list in order, so it must be called exactly once per pass.
      auto& header = list->getNext<io::zrf::scene::ZrfSceneHeader>();
      const int32_t id = header.getId();
      scenes->set(id, core::Dynamic(core::make<Scene>(id, header.getName())));
    }
  } catch (const core::ThrownString&) {
    // Only ThrownString is handled here; other exceptions leave the function unchanged.
    DataLoadError::rethrowReading(Data::SCENES_FILE);
  }
  data.sceneListZrf = nullptr;
}

// Gives null when no atlases were read, and also when the identifier has no Atlas stored under it.
Atlas* GameModel::atlas(int32_t id) const { return atlases ? atlases->get(id).as<Atlas>() : nullptr; }

}  // namespace com::tessary::models
