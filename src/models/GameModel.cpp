#include "models/GameModel.h"

#include <algorithm>

#include "box2D/collision/shapes/B2PolygonShape.h"
#include "box2D/dynamics/B2ContactFilter.h"
#include "core/ClassBuilder.h"
#include "core/ThrownString.h"
#include "core/Trace.h"
#include "engine/Data.h"
#include "engine/Engine.h"
#include "io/AttributeValues.h"
#include "io/ShapeReader.h"
#include "io/zrf/game/ZrfAtlas.h"
#include "io/zrf/game/ZrfCollisionGroup.h"
#include "io/zrf/game/ZrfCollisionPair.h"
#include "io/zrf/game/ZrfCollisionShape.h"
#include "io/zrf/game/ZrfGame.h"
#include "io/zrf/game/autotile/ZrfAutotileFormat.h"
#include "io/zrf/game/autotile/ZrfCorners.h"
#include "io/zrf/scene/ZrfSceneHeader.h"
#include "io/zrf/shape/ZrfPoint.h"
#include "models/Atlas.h"
#include "models/Scene.h"
#include "models/scene/AutotileFormat.h"
#include "zrf/io/ZrfIntList.h"
#include "zrf/io/ZrfList.h"
#include "zrf/io/ZrfReader.h"

namespace com::tessary::models {

namespace zg = io::zrf::game;
using box2D::common::math::B2Vec2;
using box2D::dynamics::B2ContactFilter;

DD_DEFINE_CLASS(GameModel, "com.tessary.models.GameModel")

core::Ref<GameModel> GameModel::instance;
std::unique_ptr<GameModel::CollisionMap> GameModel::collisionMap;

void GameModel::registerClass() {
  core::ClassBuilder<GameModel>(staticClass())
      .field("groupsCollidesWith", &GameModel::groupsCollidesWith)
      .field("gameAttributes", &GameModel::gameAttributes)
      .field("shapes", &GameModel::shapes)
      .field("atlases", &GameModel::atlases)
      .field("scenes", &GameModel::scenes)
      .field("autotileFormats", &GameModel::autotileFormats)
      .computed("groups",
                [](const GameModel& m) {
                  auto list = core::make<core::Array>();
                  for (const auto& g : m.groups) list->push(g);
                  return core::Dynamic(list);
                })
      .computed("collisionGroups",
                [](const GameModel& m) {
                  auto list = core::make<core::Array>();
                  for (const auto& g : m.collisionGroups) list->push(g);
                  return core::Dynamic(list);
                })
      .method("loadScenes", &GameModel::loadScenes)
      .staticValue("INHERIT_GROUP_ID", [] { return core::Dynamic(INHERIT_GROUP_ID); })
      .staticValue("REGIONS_GROUP_ID", [] { return core::Dynamic(REGIONS_GROUP_ID); })
      .staticValue("PLAYERS_GROUP_ID", [] { return core::Dynamic(PLAYERS_GROUP_ID); })
      .staticValue("TERRAIN_GROUP_ID", [] { return core::Dynamic(TERRAIN_GROUP_ID); })
      .staticValue("DOODADS_GROUP_ID", [] { return core::Dynamic(DOODADS_GROUP_ID); })
      .staticValue("ACTORS_GROUP_ID", [] { return core::Dynamic(ACTORS_GROUP_ID); })
      .staticValue("instance", [] { return core::Dynamic(instance); })
      .staticFunction("get", [](core::Args) { return core::Dynamic(&get()); })
      .staticFunction("resetStatics", [](core::Args) { return resetStatics(), core::Dynamic(); });
}

GameModel& GameModel::get() {
  if (!instance) instance = core::make<GameModel>();
  return *instance;
}

void GameModel::resetStatics() {
  instance = nullptr;
  B2ContactFilter::collisionMap = nullptr;
  collisionMap.reset();
}

bool GameModel::collides(int32_t group1, int32_t group2) noexcept {
  const CollisionMap* map = collisionMap.get();
  if (!map || group1 < 0 || group2 < 0 || static_cast<size_t>(group1) >= map->size()) return false;
  const auto& row = (*map)[static_cast<size_t>(group1)];
  return static_cast<size_t>(group2) < row.size() && row[static_cast<size_t>(group2)];
}

GameModel::GameModel() {
  Data& data = Data::get();
  auto game = data.gameZrf ? data.gameZrf->getRoot().asRef<zg::ZrfGame>() : nullptr;
  if (!game) throw core::ThrownString("Data - Unexpected root in assets/data/game.zrf");
  build(*game);
  data.gameZrf = nullptr;
}

void GameModel::build(zg::ZrfGame& game) {
  shapes = readShapes(game);
  atlases = readAtlases(game);
  autotileFormats = readAutotileFormats(game);
  groups = readGroups(game);
  static const std::pair<int32_t, const char*> builtIn[] = {
      {REGIONS_GROUP_ID, "Regions"}, {PLAYERS_GROUP_ID, "Players"}, {TERRAIN_GROUP_ID, "Terrain"},
      {DOODADS_GROUP_ID, "Doodads"}, {ACTORS_GROUP_ID, "Actors"}};
  for (const auto& [id, name] : builtIn) groups.push_back(core::make<GroupDef>(id, name));

  groupsCollidesWith = core::make<core::IntMap>();
  collisionGroups = readCollisionGroups(game);

  int32_t largest = 0;
  for (const auto& g : groups) largest = std::max(largest, g->ID);
  const auto n = static_cast<size_t>(largest) + 1;
  auto matrix = std::make_unique<CollisionMap>(n, std::vector<bool>(n, false));

  if (Engine::NO_PHYSICS)
    for (const auto& g : groups) collisionGroups.push_back(core::make<CollisionGroupDef>(g->ID, REGIONS_GROUP_ID));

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
    if ((!Engine::NO_PHYSICS || (a >= 0 && b >= 0)) && inRange(a) && inRange(b)) {
      (*matrix)[static_cast<size_t>(a)][static_cast<size_t>(b)] = true;
      (*matrix)[static_cast<size_t>(b)][static_cast<size_t>(a)] = true;
    }
    listA->push(b);
    listB->push(a);
  }
  collisionMap = std::move(matrix);
  B2ContactFilter::collisionMap = collisionMap.get();

  gameAttributes = readGameAttributes(game);
}

core::Ref<core::IntMap> GameModel::readShapes(zg::ZrfGame& game) {
  auto out = core::make<core::IntMap>();
  auto& list = game.getShapes();
  const int32_t n = list.length();
  for (int32_t i = 0; i < n; ++i) {
    auto& record = list.getNext<zg::ZrfCollisionShape>();
    const int32_t id = record.getId();
    std::vector<B2Vec2> vertices;
    for (const auto& p : io::ShapeReader::readPoints(record.getPoints())) vertices.emplace_back(p.x * 3.1, p.y * 3.1);
    io::ShapeReader::EnsureCorrectVertexDirection(vertices);
    if (!io::ShapeReader::isValidPolygon(vertices)) {
      DD_TRACE("Invalid tile shape skipped: " + std::to_string(id));
      continue;
    }
    auto polygon = core::make<box2D::collision::shapes::B2PolygonShape>();
    polygon->setAsArray(vertices, static_cast<int32_t>(vertices.size()));
    out->set(id, core::Dynamic(polygon));
  }
  return out;
}

core::Ref<core::IntMap> GameModel::readAtlases(zg::ZrfGame& game) {
  auto out = core::make<core::IntMap>();
  auto& list = game.getAtlases();
  const int32_t n = list.length();
  for (int32_t i = 0; i < n; ++i) {
    auto& record = list.getNext<zg::ZrfAtlas>();
    const int32_t id = record.getId();
    std::string name = record.getName();
    const bool allScenes = record.getAllScenes();
    auto& members = record.getMembers();
    std::vector<int32_t> ids;
    ids.reserve(static_cast<size_t>(members.length()));
    for (int32_t k = 0, m = members.length(); k < m; ++k) ids.push_back(members.readInt());
    out->set(id, core::Dynamic(core::make<Atlas>(id, std::move(name), allScenes, std::move(ids))));
  }
  return out;
}

core::Ref<core::IntMap> GameModel::readAutotileFormats(zg::ZrfGame& game) {
  auto out = core::make<core::IntMap>();
  auto& list = game.getAutotileFormats();
  const int32_t n = list.length();
  for (int32_t i = 0; i < n; ++i) {
    auto& record = list.getNext<zg::autotile::ZrfAutotileFormat>();
    std::string name = record.getName();
    const int32_t id = record.getId(), across = record.getAcross(), down = record.getDown();
    std::vector<core::Ref<scene::Corners>> corners;
    auto& cornerList = record.getCorners();
    for (int32_t k = 0, m = cornerList.length(); k < m; ++k) {
      auto& c = cornerList.getNext<zg::autotile::ZrfCorners>();
      auto point = [](io::zrf::shape::ZrfPoint& p) { return platform::geom::Point(p.getX(), p.getY()); };
      corners.push_back(core::make<scene::Corners>(point(c.getTopLeft()), point(c.getTopRight()),
                                                   point(c.getBottomLeft()), point(c.getBottomRight())));
    }
    std::vector<core::Ref<scene::Corners>> byFlag;
    auto& flags = record.getFlags();
    for (int32_t k = 0, m = flags.length(); k < m; ++k) {
      const int32_t f = flags.readInt();
      byFlag.push_back(f >= 0 && static_cast<size_t>(f) < corners.size() ? corners[static_cast<size_t>(f)] : nullptr);
    }
    out->set(id, core::Dynamic(core::make<scene::AutotileFormat>(std::move(name), id, across, down, byFlag)));
  }
  return out;
}

std::vector<core::Ref<GroupDef>> GameModel::readGroups(zg::ZrfGame& game) {
  std::vector<core::Ref<GroupDef>> out;
  auto& list = game.getGroups();
  const int32_t n = list.length();
  for (int32_t i = 0; i < n; ++i) {
    auto& record = list.getNext<zg::ZrfCollisionGroup>();
    const int32_t id = record.getId();
    if (id > MAX_GROUP_ID) throw core::ThrownString("GameModel - group ID out of range: " + std::to_string(id));
    out.push_back(core::make<GroupDef>(id, record.getName()));
  }
  return out;
}

std::vector<core::Ref<CollisionGroupDef>> GameModel::readCollisionGroups(zg::ZrfGame& game) {
  std::vector<core::Ref<CollisionGroupDef>> out;
  auto& list = game.getCgroups();
  const int32_t n = list.length();
  for (int32_t i = 0; i < n; ++i) {
    auto& record = list.getNext<zg::ZrfCollisionPair>();
    out.push_back(core::make<CollisionGroupDef>(record.getGroup1(), record.getGroup2()));
  }
  return out;
}

core::Ref<core::StringMap> GameModel::readGameAttributes(zg::ZrfGame& game) {
  auto attributes = io::AttributeValues::readMap(game.getGameAttributes());
  return attributes ? attributes : core::make<core::StringMap>();
}

void GameModel::loadScenes() {
  scenes = core::make<core::IntMap>();
  Data& data = Data::get();
  auto list = data.sceneListZrf ? data.sceneListZrf->getRoot().asRef<::zrf::io::ZrfList>() : nullptr;
  if (!list) throw core::ThrownString("Data - Unexpected root in assets/data/scenes.zrf");
  if (list->length() > 0 && list->getType() != io::zrf::scene::ZrfSceneHeader::ZRF_SCENE_HEADER)
    throw core::ThrownString("Data - Unexpected root in assets/data/scenes.zrf");
  for (int32_t i = 0, n = list->length(); i < n; ++i) {
    auto& header = list->getNext<io::zrf::scene::ZrfSceneHeader>();
    const int32_t id = header.getId();
    scenes->set(id, core::Dynamic(core::make<Scene>(id, header.getName())));
  }
  data.sceneListZrf = nullptr;
}

Atlas* GameModel::atlas(int32_t id) const { return atlases ? atlases->get(id).as<Atlas>() : nullptr; }

}  // namespace com::tessary::models
