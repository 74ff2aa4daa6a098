// The game model over game files written in the test: groups, the collision
// matrix and lists, tile shapes, atlases, autotile formats, attributes and
// the scene list.

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "ModelFixture.h"
#include "box2D/collision/shapes/B2PolygonShape.h"
#include "box2D/dynamics/B2ContactFilter.h"
#include "core/ThrownString.h"
#include "engine/DataLoadError.h"
#include "io/zrf/game/ZrfGame.h"
#include "io/zrf/game/autotile/ZrfAutotileFormat.h"
#include "io/zrf/game/autotile/ZrfCorners.h"
#include "io/zrf/snippet/ZrfMapElement.h"
#include "models/Atlas.h"
#include "models/Scene.h"
#include "models/scene/AutotileFormat.h"
#include "zrf/io/ZrfDynamicList.h"
#include "zrf/io/ZrfIntList.h"
#include "zrf/io/ZrfList.h"
#include "zrfwriter/ZrfWriter.h"

using com::tessary::Data;
using com::tessary::Engine;
using com::tessary::models::Atlas;
using com::tessary::models::GameModel;
namespace rz = com::tessary::io::zrf;

namespace {

// Both helpers read GameModel::instance directly and never build the model, so a test must call
// GameModel::get() before using them.
class GameModelTest : public modeltest::ModelTest {
 protected:
  // Keeps the order of the model's group list, which puts groups from the file ahead of the
  // built-in ones.
  std::vector<int32_t> ids() const {
    std::vector<int32_t> out;
    for (const auto& g : GameModel::instance->groups) out.push_back(g->ID);
    return out;
  }
  // Gives an empty vector for a group without a list. Repeated partners are kept, since the tests
  // count them.
  static std::vector<int32_t> collidesWith(int32_t id) {
    std::vector<int32_t> out;
    if (auto* list = GameModel::instance->groupsCollidesWith->get(id).as<core::Array>())
      for (const auto& v : list->items()) out.push_back(v.toInt());
    return out;
  }
};

TEST_F(GameModelTest, BuiltInGroupsFollowTheFileAndTheMatrixCoversThem) {
  set.write();
  GameModel& m = GameModel::get();
  // The file defines no groups here, so these five are the built-in ones.
  EXPECT_EQ(ids(), (std::vector<int32_t>{-2, 0, 1, 2, 3}));
  EXPECT_EQ(m.groups[0]->name, "Regions");
  EXPECT_EQ(m.groups[4]->name, "Actors");
  ASSERT_TRUE(GameModel::collisionMap);
  // The size follows the highest identifier, not the number of groups: 3 gives rows 0 to 3. The
  // regions group, -2, has no row.
  ASSERT_EQ(GameModel::collisionMap->size(), 4u);
  for (const auto& row : *GameModel::collisionMap) EXPECT_EQ(row, std::vector<bool>(4, false));
  EXPECT_EQ(m.groupsCollidesWith->size(), 0u);
  // The physics filter points at the model's own matrix and holds no copy, so the two must be
  // replaced and cleared together.
  EXPECT_EQ(box2D::dynamics::B2ContactFilter::collisionMap, GameModel::collisionMap.get());
  EXPECT_EQ(&GameModel::get(), &m);
  EXPECT_FALSE(Data::get().gameZrf) << "the game file is released once read";
}

TEST_F(GameModelTest, PairsSetBothDirectionsAndListDuplicates) {
  set.groups = {{4, "A"}, {5, "B"}, {7, "C"}};
  // One pair is repeated, one joins a group to itself, one has a negative identifier and one lies
  // beyond the matrix. None of them stops the build.
  set.pairs = {{4, 7}, {4, 7}, {5, 5}, {-2, 3}, {3, 900}};
  set.write();
  GameModel::get();
  EXPECT_EQ(ids(), (std::vector<int32_t>{4, 5, 7, -2, 0, 1, 2, 3}));
  // The highest identifier is 7, so the matrix has 8 rows; the unused 6 has one as well.
  EXPECT_EQ(GameModel::collisionMap->size(), 8u);
  EXPECT_TRUE(GameModel::collides(4, 7));
  EXPECT_TRUE(GameModel::collides(7, 4));
  EXPECT_TRUE(GameModel::collides(5, 5));
  EXPECT_FALSE(GameModel::collides(4, 5));
  // Every pair adds an entry on both sides without looking for an earlier one, so giving 4 and 7
  // twice lists each partner twice.
  EXPECT_EQ(collidesWith(4), (std::vector<int32_t>{7, 7}));
  EXPECT_EQ(collidesWith(7), (std::vector<int32_t>{4, 4}));
  // Both directions of a self pair land in the same list, so a single pair gives two entries.
  EXPECT_EQ(collidesWith(5), (std::vector<int32_t>{5, 5}));
  // Out-of-range identifiers only reach the lists; lookups outside read false.
  EXPECT_EQ(collidesWith(-2), (std::vector<int32_t>{3}));
  EXPECT_EQ(collidesWith(900), (std::vector<int32_t>{3}));
  // The pair was in the file, but 900 has no column. The lookup checks the range and answers false
  // in either order.
  EXPECT_FALSE(GameModel::collides(3, 900));
  EXPECT_FALSE(GameModel::collides(900, 3));
  EXPECT_FALSE(GameModel::collides(-2, 3));
}

TEST_F(GameModelTest, WithoutPhysicsEveryGroupMeetsTheRegions) {
  // Set before the model is built, because the pairs are added during the build.
  Engine::NO_PHYSICS = true;
  set.groups = {{4, "A"}, {5, "B"}};
  set.write();
  GameModel& m = GameModel::get();
  // The seven groups are paired with -2 in list order. 4 and 5 add one entry each, then -2 meets
  // itself and adds two, then 0 to 3 follow: eight entries from seven pairs.
  EXPECT_EQ(collidesWith(-2), (std::vector<int32_t>{4, 5, -2, -2, 0, 1, 2, 3}));
  EXPECT_EQ(collidesWith(4), (std::vector<int32_t>{-2}));
  EXPECT_EQ(collidesWith(3), (std::vector<int32_t>{-2}));
  ASSERT_EQ(m.collisionGroups.size(), 7u);
  // Index 2 is the regions group's own pair, as it comes right after 4 and 5 in the group list.
  EXPECT_EQ(m.collisionGroups[2]->group1, -2);
  EXPECT_EQ(m.collisionGroups[2]->group2, -2);
  // Six rows for the highest identifier, 5. They stay false because every pair involves -2, which
  // the matrix cannot hold.
  for (const auto& row : *GameModel::collisionMap) EXPECT_EQ(row, std::vector<bool>(6, false));
}

TEST_F(GameModelTest, GroupIdentifierAboveTheMatrixLimitStopsTheBuild) {
  // Rows and columns run up to the highest identifier, so the matrix grows with the square of that
  // number. A single group numbered 1024 would need 1025 of each.
  set.groups = {{1024, "Huge"}};
  set.write();
  try {
    GameModel::get();
    FAIL() << "no error";
  } catch (const core::ThrownString& e) {
    EXPECT_EQ(e.text(), "GameModel - group ID out of range: 1024");
  }
  // A build that throws leaves no instance behind, so a half-filled model is never handed out.
  EXPECT_FALSE(GameModel::instance);
}

TEST_F(GameModelTest, TileShapesScaleByThreePointOneAndSkipWhatThePhysicsRefuses) {
  // Shape 3 is a proper triangle. Shape 4 has a single point, and shape 5 repeats a point, which
  // leaves two distinct ones and no area.
  set.shapes = {{3, {{0, 0}, {1, 0}, {1, 1}}}, {4, {{2, 2}}}, {5, {{0, 0}, {0, 0}, {1, 1}}}};
  set.write();
  GameModel& m = GameModel::get();
  auto* poly = m.shapes->get(3).as<box2D::collision::shapes::B2PolygonShape>();
  ASSERT_TRUE(poly);
  ASSERT_EQ(poly->getVertexCount(), 3);
  // Each coordinate is multiplied by 3.1, so the point (1, 0) becomes (3.1, 0).
  const double expected[3][2] = {{0, 0}, {3.1, 0}, {3.1, 3.1}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(poly->getVertices()[i].x, expected[i][0]);
    EXPECT_DOUBLE_EQ(poly->getVertices()[i].y, expected[i][1]);
  }
  // A refused shape has no entry at all, not a null one. It is traced by its identifier and the
  // rest of the game still loads.
  EXPECT_FALSE(m.shapes->exists(4));
  EXPECT_FALSE(m.shapes->exists(5));
  EXPECT_EQ(count("Invalid tile shape skipped: 4"), 1);
  EXPECT_EQ(count("Invalid tile shape skipped: 5"), 1);
}

TEST_F(GameModelTest, AtlasesStartActiveOnlyForAllScenes) {
  // The third value decides the starting state: true makes the atlas active at once, false leaves
  // it for a later load.
  set.atlases = {{1, "Always", true, {10, 11}}, {2, "Level", false, {}}};
  set.write();
  GameModel& m = GameModel::get();
  Atlas* always = m.atlas(1);
  ASSERT_TRUE(always);
  EXPECT_TRUE(always->active);
  EXPECT_EQ(always->name, "Always");
  // Members are plain identifiers in file order, not resources.
  EXPECT_EQ(always->members, (std::vector<int32_t>{10, 11}));
  ASSERT_TRUE(m.atlas(2));
  EXPECT_FALSE(m.atlas(2)->active);
  EXPECT_FALSE(m.atlas(3));
}

TEST_F(GameModelTest, AutotileFlagsPickCornerSetsAndOutOfRangeFlagsAreEmpty) {
  set.gameExtra = [](rz::game::ZrfGame& game, zrf::io::ZrfWriter&) {
    auto& format = game.createAutotileFormats(1).getNext<rz::game::autotile::ZrfAutotileFormat>();
    format.setId(6);
    format.setName("Grass");
    format.setAcross(3);
    format.setDown(2);
    auto& corners = format.createCorners(2);
    // Set 0 gets a top-left x of 1 and set 1 gets 2, so the corners read back show which set they
    // came from.
    for (int k = 0; k < 2; ++k) corners.getNext<rz::game::autotile::ZrfCorners>().getTopLeft().setX(k + 1);
    auto& flags = format.createFlags(256);
    // The flags alternate between sets 0 and 1. The last one asks for set 9, which does not exist,
    // as there are only two.
    for (int f = 0; f < 256; ++f) flags.writeInt(f == 255 ? 9 : f % 2);
  };
  set.write();
  auto* format = GameModel::get().autotileFormats->get(6).as<com::tessary::models::scene::AutotileFormat>();
  ASSERT_TRUE(format);
  EXPECT_EQ(format->name, "Grass");
  EXPECT_EQ(format->tilesAcross, 3);
  // Two corner sets plus one extra slot. The default index, 2, points at that slot.
  EXPECT_EQ(format->autotileArrayLength, 3);
  EXPECT_EQ(format->animIndex[0], 0);
  EXPECT_EQ(format->animIndex[1], 1);
  EXPECT_EQ(format->defaultAnimationIndex, 2);
  EXPECT_DOUBLE_EQ(format->animCorners[1]->tl.x, 2);
  // The extra slot holds null, so code that draws through the default index has to allow for
  // missing corners.
  EXPECT_FALSE(format->animCorners[2]);
}

TEST_F(GameModelTest, NestedAttributeValuesOutliveTheGameFile) {
  set.gameExtra = [](rz::game::ZrfGame& game, zrf::io::ZrfWriter& w) {
    // Two kinds of nesting are written: a map inside the attribute map, and a list holding two
    // lists of different length and content.
    auto inner = rz::snippet::ZrfMapElement::new_ZrfMapElement_list(w);
    inner->allocateNew(1);
    auto& deep = inner->getNext<rz::snippet::ZrfMapElement>();
    deep.setKey("w");
    deep.setValue(core::Dynamic(8));
    auto a = core::make<zrf::io::ZrfDynamicList>(w), b = core::make<zrf::io::ZrfDynamicList>(w);
    a->allocateNew(2);
    a->writeObject(1);
    a->writeObject(2);
    b->allocateNew(1);
    b->writeObject("x");
    auto outer = core::make<zrf::io::ZrfDynamicList>(w);
    outer->allocateNew(2);
    outer->writeObject(core::Dynamic(a));
    outer->writeObject(core::Dynamic(b));
    auto& attrs = game.createGameAttributes(3);
    auto& e1 = attrs.getNext<rz::snippet::ZrfMapElement>();
    e1.setKey("nested");
    e1.setValue(core::Dynamic(inner));
    auto& e2 = attrs.getNext<rz::snippet::ZrfMapElement>();
    e2.setKey("grid");
    e2.setValue(core::Dynamic(outer));
    auto& e3 = attrs.getNext<rz::snippet::ZrfMapElement>();
    e3.setKey("lives");
    e3.setValue(core::Dynamic(3));
  };
  set.write();
  // This reference keeps the attribute map alive through the reset below.
  core::Ref<core::StringMap> attributes = GameModel::get().gameAttributes;
  EXPECT_FALSE(Data::get().gameZrf);
  Data::resetStatics();  // drops the loader: values must stand on their own
  EXPECT_EQ(attributes->get(std::string("lives")).toInt(), 3);
  auto* nested = attributes->get(std::string("nested")).as<core::StringMap>();
  ASSERT_TRUE(nested);
  EXPECT_EQ(nested->get(std::string("w")).toInt(), 8);
  auto* grid = attributes->get(std::string("grid")).as<core::Array>();
  ASSERT_TRUE(grid);
  ASSERT_EQ(grid->size(), 2u);
  // Lists inside a list stay list cursors over the file's bytes.
  auto* first = (*grid)[0].as<zrf::io::ZrfDynamicList>();
  auto* second = (*grid)[1].as<zrf::io::ZrfDynamicList>();
  ASSERT_TRUE(first && second);
  // Reading moves the cursor forward, so values come out in the order written, and a second pass
  // over the same list would not start at the front.
  EXPECT_EQ(first->readObject().toInt(), 1);
  EXPECT_EQ(first->readObject().toInt(), 2);
  EXPECT_EQ(second->readObject().asString(), "x");
}

// Maps nest through their values, and a value names a list by address: a
// map can hold itself or an ancestor, nest as deep as the file is long, or
// share maps so that a walk repeats without end. Such a game stops loading
// with the record library's error traced; a nesting at the limit loads.
TEST_F(GameModelTest, AttributeMapsHoldingThemselvesOrNestingTooDeepStopTheLoad) {
  using rz::snippet::ZrfMapElement;
  // A chain of maps `levels` deep under the game's attribute map; reports the
  // address of the deepest map.
  auto chain = [](int levels, int32_t& deepest) {
    // `levels` is copied, while `deepest` refers to the caller's variable. The address is stored
    // when the set is written, long after chain() has returned, so that variable must outlive the
    // write.
    return [levels, &deepest](rz::game::ZrfGame& game, zrf::io::ZrfWriter& w) {
      core::Dynamic value(1);
      for (int k = 0; k < levels; ++k) {
        auto map = ZrfMapElement::new_ZrfMapElement_list(w);
        map->allocateNew(1);
        auto& e = map->getNext<ZrfMapElement>();
        e.setKey("k");
        e.setValue(value);
        if (k == 0) deepest = map->getAddress();
        value = core::Dynamic(map);
      }
      auto& top = game.createGameAttributes(1).getNext<ZrfMapElement>();
      top.setKey("chain");
      top.setValue(value);
    };
  };
  // Filled in while a case is written and read by its pattern afterwards.
  int32_t self = 0, ancestor = 0, deepest = 0;
  const struct {
    const char* what;
    std::function<void(rz::game::ZrfGame&, zrf::io::ZrfWriter&)> write;
    // A function and not a string, because the addresses in the message are not known until the
    // file is written. The result is used as a regular expression, hence the escaped full stops.
    std::function<std::string()> trace;  // a pattern; empty: the game loads
  } cases[] = {
      {"a map holding itself",
       [&](rz::game::ZrfGame& game, zrf::io::ZrfWriter&) {
         auto& attributes = game.createGameAttributes(1);
         self = attributes.getAddress();
         auto& e = attributes.getNext<ZrfMapElement>();
         e.setKey("self");
         // The element's value is the very list it sits in, the shortest possible loop.
         e.setValue(core::Dynamic(&attributes));
       },
       [&] { return "Can't read zrf\\. The list at " + std::to_string(self) + " contains itself"; }},
      {"a map holding its parent",
       [&](rz::game::ZrfGame& game, zrf::io::ZrfWriter& w) {
         auto& attributes = game.createGameAttributes(1);
         ancestor = attributes.getAddress();
         auto inner = ZrfMapElement::new_ZrfMapElement_list(w);
         inner->allocateNew(1);
         auto& back = inner->getNext<ZrfMapElement>();
         back.setKey("up");
         // Here the loop takes two steps: the attribute map leads to the inner map, which leads
         // back. The error names the attribute map, the first list met twice.
         back.setValue(core::Dynamic(&attributes));
         auto& e = attributes.getNext<ZrfMapElement>();
         e.setKey("down");
         e.setValue(core::Dynamic(inner));
       },
       [&] { return "Can't read zrf\\. The list at " + std::to_string(ancestor) + " contains itself"; }},
      {"65 maps deep", chain(64, deepest),
       [&] {
         // 64 chained maps under the attribute map make 65, and the error names the one that
         // crosses the limit, the deepest. The next case chains 63, making exactly 64, and loads.
         return "Can't read zrf\\. The list at " + std::to_string(deepest) +
                " is nested deeper than 64 levels";
       }},
      {"64 maps deep", chain(63, deepest), nullptr},
      {"40 levels of maps whose two values share the next level",
       [](rz::game::ZrfGame& game, zrf::io::ZrfWriter& w) {
         core::Dynamic value(1);
         // Each map stores the level below twice. The file grows by one map per level, but the
         // paths double: after 40 levels there are 2 to the power of 40, about a million million.
         // There is no loop and the depth stays under 64, so only the limit on values walked can
         // stop it.
         for (int k = 0; k < 40; ++k) {
           auto map = ZrfMapElement::new_ZrfMapElement_list(w);
           map->allocateNew(2);
           for (const char* key : {"a", "b"}) {
             auto& e = map->getNext<ZrfMapElement>();
             e.setKey(key);
             e.setValue(value);
           }
           value = core::Dynamic(map);
         }
         auto& top = game.createGameAttributes(1).getNext<ZrfMapElement>();
         top.setKey("chain");
         top.setValue(value);
       },
       [] {
         return std::string(
             "Can't read zrf\\. The list at [0-9]+ is reached so often that the values walked exceed the "
             "file's "
             "[0-9]+ bytes");
       }},
  };
  for (const auto& c : cases) {
    // Starts the case without the previous model and log; a leftover model would be returned
    // without reading the new file.
    reset();
    traces.clear();
    set.gameExtra = c.write;
    set.write();
    // A case without a pattern must load, and its chain must arrive as a map.
    if (!c.trace) {
      auto* map = GameModel::get().gameAttributes->get(std::string("chain")).as<core::StringMap>();
      EXPECT_TRUE(map) << c.what;
      continue;
    }
    // Has to follow set.write(), which fills in the addresses the pattern contains.
    const std::regex pattern(c.trace());
    try {
      GameModel::get();
      ADD_FAILURE() << c.what << ": loaded";
    } catch (const com::tessary::DataLoadError& e) {
      EXPECT_EQ(e.text(), Data::COULD_NOT_LOAD) << c.what;
      // The cause and the file, for where tracing is off.
      EXPECT_EQ(e.file(), Data::GAME_FILE) << c.what;
      // The whole cause must match, so extra text before or after the message fails the case.
      EXPECT_TRUE(std::regex_match(e.cause(), pattern)) << c.what << ": " << e.cause();
    }
    // Exactly one traced line may match, so the error is neither lost nor reported again on its
    // way up.
    EXPECT_EQ(std::count_if(traces.begin(), traces.end(),
                            [&](const std::string& t) { return std::regex_match(t, pattern); }),
              1)
        << c.what << ": " << (traces.empty() ? "no trace" : traces.back());
    EXPECT_FALSE(GameModel::instance) << c.what;
  }
}

TEST_F(GameModelTest, ScenesComeFromTheSceneListLaterHeadersWinning) {
  // Scene 0 is listed twice. The later header replaces the earlier, leaving two scenes and the
  // name "Dusk".
  set.scenes = {{0, "Dunes"}, {1, "Oasis"}, {0, "Dusk"}};
  set.write();
  GameModel& m = GameModel::get();
  // Building the model does not read the scenes; they stay null until loadScenes() is called.
  EXPECT_FALSE(m.scenes);
  m.loadScenes();
  ASSERT_TRUE(m.scenes);
  EXPECT_EQ(m.scenes->size(), 2u);
  auto* first = m.scenes->get(0).as<com::tessary::models::Scene>();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->name, "Dusk");
  // The loader gives up the scene list after it is read, as it does with the game file.
  EXPECT_FALSE(Data::get().sceneListZrf);
}

TEST_F(GameModelTest, ResetBuildsANewModel) {
  set.write();
  GameModel* first = &GameModel::get();
  // Keeps the old model alive through the reset. Were it freed, the new model could be placed at
  // the same address and the last check would prove nothing.
  core::Ref<GameModel> keep(first);
  GameModel::resetStatics();
  Data::resetStatics();
  EXPECT_FALSE(GameModel::collisionMap);
  // The filter's plain pointer is cleared along with the matrix; otherwise it would point at freed
  // memory until the next build.
  EXPECT_FALSE(box2D::dynamics::B2ContactFilter::collisionMap);
  EXPECT_NE(&GameModel::get(), first);
}

}  // namespace
