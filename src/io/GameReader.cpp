/*
 * Fills the six definition fields of the game model from the game record, one static function for
 * each field and each walking its own list. Shapes, atlases and autotile formats become maps by
 * identifier, while groups and colliding pairs stay vectors in file order. Bad data is handled in
 * different ways: an unusable tile shape is traced and skipped, a group identifier that is too
 * large stops the load, and refused game attributes are reported as a DataLoadError.
 */
#include "io/GameReader.h"

#include "box2D/collision/shapes/B2PolygonShape.h"
#include "core/ThrownString.h"
#include "core/Trace.h"
#include "engine/Data.h"
#include "engine/DataLoadError.h"
#include "io/AttributeValues.h"
#include "io/ShapeReader.h"
#include "io/zrf/game/ZrfAtlas.h"
#include "io/zrf/game/ZrfCollisionGroup.h"
#include "io/zrf/game/ZrfCollisionPair.h"
#include "io/zrf/game/ZrfCollisionShape.h"
#include "io/zrf/game/ZrfGame.h"
#include "io/zrf/game/autotile/ZrfAutotileFormat.h"
#include "io/zrf/game/autotile/ZrfCorners.h"
#include "io/zrf/shape/ZrfPoint.h"
#include "models/Atlas.h"
#include "models/GameModel.h"
#include "models/scene/AutotileFormat.h"
#include "models/scene/Corners.h"
#include "zrf/ZrfError.h"
#include "zrf/io/ZrfIntList.h"
#include "zrf/io/ZrfList.h"

namespace com::tessary::io {

namespace zg = zrf::game;
using box2D::common::math::B2Vec2;

// The fields are assigned one at a time, so an exception leaves the earlier ones filled: when
// readGroups throws, shapes, atlases and formats are already set. A model that saw an exception
// here is only partly loaded.
void GameReader::read(zg::ZrfGame& game, models::GameModel& model) {
  model.shapes = readShapes(game);
  model.atlases = readAtlases(game);
  model.autotileFormats = readAutotileFormats(game);
  model.groups = readGroups(game);
  model.collisionGroups = readCollisionGroups(game);
  model.gameAttributes = readGameAttributes(game);
}

core::Ref<core::IntMap> GameReader::readShapes(zg::ZrfGame& game) {
  auto out = core::make<core::IntMap>();
  auto& list = game.getShapes();
  const int32_t n = list.length();
  for (int32_t i = 0; i < n; ++i) {
    auto& record = list.getNext<zg::ZrfCollisionShape>();
    const int32_t id = record.getId();
    std::vector<B2Vec2> vertices;
    // Both coordinates are multiplied by 3.1, so the point (10, 20) becomes (31, 62). An equal
    // positive factor on both axes leaves the winding direction as it was.
    for (const auto& p : ShapeReader::readPoints(record.getPoints())) vertices.emplace_back(p.x * 3.1, p.y * 3.1);
    // The order is put right before the polygon is built from it. Reversing keeps the same edges
    // and lengths, so the check below gives the same answer either way.
    ShapeReader::EnsureCorrectVertexDirection(vertices);
    // A shape of fewer than two points or with an edge of no length (damaged
    // or degenerate data) is skipped: the physics would refuse it with
    // "Assertion Failed", and one tile's shape would stop the game loading.
    if (!ShapeReader::isValidPolygon(vertices)) {
      DD_TRACE("Invalid tile shape skipped: " + std::to_string(id));
      continue;
    }
    auto polygon = core::make<box2D::collision::shapes::B2PolygonShape>();
    polygon->setAsArray(vertices, static_cast<int32_t>(vertices.size()));
    out->set(id, core::Dynamic(polygon));
  }
  return out;
}

core::Ref<core::IntMap> GameReader::readAtlases(zg::ZrfGame& game) {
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
    // readInt moves the list's cursor on, so the members are read once, front to back, and keep
    // their stored order.
    for (int32_t k = 0, m = members.length(); k < m; ++k) ids.push_back(members.readInt());
    out->set(id, core::Dynamic(core::make<models::Atlas>(id, std::move(name), allScenes, std::move(ids))));
  }
  return out;
}

core::Ref<core::IntMap> GameReader::readAutotileFormats(zg::ZrfGame& game) {
  auto out = core::make<core::IntMap>();
  auto& list = game.getAutotileFormats();
  const int32_t n = list.length();
  for (int32_t i = 0; i < n; ++i) {
    auto& record = list.getNext<zg::autotile::ZrfAutotileFormat>();
    std::string name = record.getName();
    const int32_t id = record.getId(), across = record.getAcross(), down = record.getDown();
    std::vector<core::Ref<models::scene::Corners>> corners;
    auto& cornerList = record.getCorners();
    for (int32_t k = 0, m = cornerList.length(); k < m; ++k) {
      auto& c = cornerList.getNext<zg::autotile::ZrfCorners>();
      // The corner's coordinates are copied into a plain point, so the Corners object does not
      // depend on the record once the cursor moves on.
      auto point = [](io::zrf::shape::ZrfPoint& p) { return platform::geom::Point(p.getX(), p.getY()); };
      corners.push_back(core::make<models::scene::Corners>(point(c.getTopLeft()), point(c.getTopRight()),
                                                   point(c.getBottomLeft()), point(c.getBottomRight())));
    }
    std::vector<core::Ref<models::scene::Corners>> byFlag;
    auto& flags = record.getFlags();
    for (int32_t k = 0, m = flags.length(); k < m; ++k) {
      const int32_t f = flags.readInt();
      // Each flag entry is an index into the corners read above, which is why those come first.
      // With four corners, the entries 0, 3 and 4 give the first, the last and null. The null
      // keeps later entries at their own positions, and equal entries share one Corners object.
      byFlag.push_back(f >= 0 && static_cast<size_t>(f) < corners.size() ? corners[static_cast<size_t>(f)] : nullptr);
    }
    out->set(id, core::Dynamic(core::make<models::scene::AutotileFormat>(std::move(name), id, across, down, byFlag)));
  }
  return out;
}

std::vector<core::Ref<models::GroupDef>> GameReader::readGroups(zg::ZrfGame& game) {
  std::vector<core::Ref<models::GroupDef>> out;
  auto& list = game.getGroups();
  const int32_t n = list.length();
  for (int32_t i = 0; i < n; ++i) {
    auto& record = list.getNext<zg::ZrfCollisionGroup>();
    const int32_t id = record.getId();
    // The largest identifier itself is still accepted. The exception ends the whole read, unlike a
    // bad tile shape, which costs only that shape.
    if (id > models::GameModel::MAX_GROUP_ID) throw core::ThrownString("GameModel - group ID out of range: " + std::to_string(id));
    out.push_back(core::make<models::GroupDef>(id, record.getName()));
  }
  return out;
}

std::vector<core::Ref<models::CollisionGroupDef>> GameReader::readCollisionGroups(zg::ZrfGame& game) {
  std::vector<core::Ref<models::CollisionGroupDef>> out;
  auto& list = game.getCgroups();
  const int32_t n = list.length();
  for (int32_t i = 0; i < n; ++i) {
    auto& record = list.getNext<zg::ZrfCollisionPair>();
    out.push_back(core::make<models::CollisionGroupDef>(record.getGroup1(), record.getGroup2()));
  }
  return out;
}

core::Ref<core::StringMap> GameReader::readGameAttributes(zg::ZrfGame& game) {
  core::Ref<core::StringMap> attributes;
  // The try block spans the whole nested walk, so a refusal deep inside a map is caught here as
  // well. Other kinds of exception pass through unchanged.
  try {
    attributes = AttributeValues::readMap(game.getGameAttributes());
  } catch (const ::zrf::ZrfError& e) {
    // Values the record library refuses (a map holding itself).
    DD_TRACE(e.text());
    // The record library's error is turned into the loader's own kind, with the game file named
    // and the original text kept.
    throw DataLoadError(Data::COULD_NOT_LOAD, Data::GAME_FILE, e.text());
  }
  // readMap gives null when the list holds other records; an empty map takes its place, so the
  // model's attributes can be used without a null test.
  return attributes ? attributes : core::make<core::StringMap>();
}

}  // namespace com::tessary::io
