// The masks of the simple collision mode: the pair dispatch between the five
// kinds, hitbox and grid tests, mask lists with their bounds, group filter and
// member access, pixel masks and the collision information pool.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ThrownString.h"
#include "core/Trace.h"
#include "models/Actor.h"
#include "models/GameModel.h"
#include "models/PhysicsMode.h"
#include "models/collision/CollisionInfo.h"
#include "models/collision/Grid.h"
#include "models/collision/Hitbox.h"
#include "models/collision/Mask.h"
#include "models/collision/Masklist.h"
#include "models/collision/Pixelmask.h"
#include "platform/display/BitmapData.h"
#include "utils/PointObject.h"

namespace {

using com::tessary::models::Actor;
using com::tessary::models::GameModel;
using namespace com::tessary::models::collision;
using core::make;
using core::Ref;

// A body-less actor whose collision box is (x, y, w, h).
Ref<Actor> boxActor(double x, double y, double w, double h, int32_t group = 0) {
  // The arguments carry only the mode and the group. The box is written straight into the cached
  // size and the col position after creation, which are the fields the mask tests read.
  Actor::Args a;
  a.physicsMode = com::tessary::models::PhysicsMode::MINIMAL_PHYSICS;
  a.groupID = group;
  Ref<Actor> actor = Actor::create(a);
  actor->cacheWidth = w;
  actor->cacheHeight = h;
  actor->colX = x;
  actor->colY = y;
  return actor;
}

// Returns the mask it was given, still under its own type, so a mask can be made and attached in
// one expression. A mask's parent does not keep the actor alive, so the caller has to hold the
// actor for as long as the mask is used.
template <class M>
Ref<M> attached(Ref<M> m, Actor& a) {
  m->assignTo(&a);
  return m;
}

// The trace sink and the collision map are global, so each test installs its own and takes them
// down again. The sink captures this fixture and would point at a destroyed object if it stayed
// installed.
class MaskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::setTraceSink([this](const std::string& t, const core::TracePos&) { traces.push_back(t); });
    // Groups 0..4: 3 and 1 do not collide, every other pair does.
    GameModel::collisionMap = std::make_unique<GameModel::CollisionMap>(5, std::vector<bool>(5, true));
    (*GameModel::collisionMap)[3][1] = (*GameModel::collisionMap)[1][3] = false;
  }
  void TearDown() override {
    core::setTraceSink({});
    GameModel::collisionMap.reset();
  }
  std::vector<std::string> traces;
};

// Runs all 25 ordered pairs, because the answer depends on which mask is the receiver: a hitbox
// against a pixel mask misses silently, while a grid against one also leaves a trace.
TEST_F(MaskTest, PairTableAnswersEachCombinationOfKinds) {
  // Every mask stands on an actor whose box overlaps all the others.
  Ref<Actor> a = boxActor(0, 0, 64, 64), b = boxActor(0, 0, 64, 64);
  auto pixels = platform::display::BitmapData::create(8, 8);
  // Builds a new mask on each call, so the hit records of one pair cannot leak into the next. A
  // list receives its actor through the constructor, the other kinds through assignTo.
  auto make_ = [&](const std::string& kind, Actor& on) -> Ref<Mask> {
    if (kind == "Mask") return attached(make<Mask>(), on);
    if (kind == "Hitbox") return attached(Ref<Mask>(make<Hitbox>(10, 10)), on);
    if (kind == "Masklist") return Ref<Mask>(make<Masklist>(std::vector<Ref<Mask>>{make<Hitbox>(10, 10)}, &on));
    if (kind == "Grid") {
      // 64 / 32 gives 2 x 2 cells, and setRect makes all four solid, so a mask overlapping the
      // grid cannot land on an empty cell.
      auto g = make<Grid>(64, 64, 32, 32);
      g->setRect(0, 0, 2, 2);
      return attached(Ref<Mask>(g), on);
    }
    return attached(Ref<Mask>(make<Pixelmask>(core::Dynamic(pixels))), on);
  };
  // The order here indexes both the rows and the columns of the table below, so a new kind needs a
  // row and a column in the same place.
  const std::vector<std::string> kinds = {"Mask", "Hitbox", "Masklist", "Grid", "Pixelmask"};
  // Rows a, columns b: 1 hit, 0 no hit, T no hit with the pixel-mask trace.
  const std::vector<std::string> expected = {"11110", "11110", "11110", "1110T", "000T0"};
  for (size_t i = 0; i < kinds.size(); ++i)
    for (size_t j = 0; j < kinds.size(); ++j) {
      Ref<Mask> ma = make_(kinds[i], *a), mb = make_(kinds[j], *b);
      // Cleared after both masks are built, so that only what collide itself traces is counted.
      traces.clear();
      const bool hit = ma->collide(*mb);
      const char want = expected[i][j];
      EXPECT_EQ(hit, want == '1') << kinds[i] << " against " << kinds[j];
      EXPECT_EQ(!traces.empty(), want == 'T') << kinds[i] << " against " << kinds[j];
    }
}

TEST_F(MaskTest, BareMasksSharingAnEdgeMissAndDetachedReceiversThrow) {
  // The first box spans x 0 to 10 and the second starts at 10. Touching edges do not count as
  // overlap, but moving the second to 9.5 makes half a pixel of overlap, which does.
  Ref<Actor> a = boxActor(0, 0, 10, 10), b = boxActor(10, 0, 10, 10);
  Ref<Mask> ma = attached(make<Mask>(), *a), mb = attached(make<Mask>(), *b);
  EXPECT_FALSE(ma->collide(*mb));
  EXPECT_EQ(ma->lastColID, -1);
  EXPECT_EQ(ma->lastCheckedMask, nullptr);
  b->colX = 9.5;
  EXPECT_TRUE(ma->collide(*mb));
  EXPECT_EQ(ma->lastCheckedMask, ma.get());
  EXPECT_EQ(ma->lastBounds, platform::geom::Rectangle(0, 0, 10, 10));

  auto detached = make<Mask>();
  // Tried with a bare mask and with a hitbox, since the two take different routes through the
  // dispatch. Both must refuse a receiver without a parent, with the same text.
  for (Ref<Mask> other : {mb, Ref<Mask>(attached(make<Hitbox>(), *b))}) {
    try {
      detached->collide(*other);
      ADD_FAILURE() << "a detached receiver must throw";
    } catch (const core::ThrownString& e) {
      EXPECT_EQ(e.text(), "Mask must be attached to a parent Entity");
    }
  }
}

TEST_F(MaskTest, HitboxesMeetOnlyWhenTheyOverlapAndOnlyTheReceiverRecords) {
  // Both actors stand at the same place, so only the hitbox offsets decide. The boxes span x 100
  // to 110 and 110 to 120, which merely touch; an offset of 9 starts the second at 109 and gives
  // one pixel of overlap.
  Ref<Actor> a = boxActor(100, 50, 40, 40), b = boxActor(100, 50, 40, 40);
  auto ha = attached(make<Hitbox>(10, 12, 0, 3), *a);
  auto hb = attached(make<Hitbox>(10, 12, 10, 3), *b);
  EXPECT_FALSE(ha->collideHitbox(*hb));
  hb->_x = 9;
  EXPECT_TRUE(ha->collide(*hb));
  EXPECT_EQ(ha->lastBounds, platform::geom::Rectangle(100, 53, 10, 12));
  EXPECT_EQ(hb->lastBounds, platform::geom::Rectangle(0, 0, 10, 12));  // the other is left alone
  EXPECT_EQ(hb->lastCheckedMask, nullptr);

  // A bare mask against a hitbox is answered by the hitbox's own test.
  auto bare = attached(make<Mask>(), *a);
  EXPECT_TRUE(bare->collide(*hb));
  EXPECT_EQ(hb->lastCheckedMask, hb.get());
  EXPECT_EQ(bare->lastCheckedMask, nullptr);
}

TEST_F(MaskTest, DefaultHitboxAndClone) {
  Hitbox h;
  EXPECT_EQ(h._width, 1);
  EXPECT_EQ(h._height, 1);
  EXPECT_TRUE(h.solid);
  EXPECT_EQ(h.groupID, 0);
  EXPECT_EQ(h.lastBounds, platform::geom::Rectangle(0, 0, 1, 1));

  Ref<Actor> a = boxActor(0, 0, 10, 10);
  auto list = make<Masklist>(std::vector<Ref<Mask>>{make<Hitbox>(4, 5, 1, 2, false, 3)}, a.get());
  auto* member = static_cast<Hitbox*>(list->getMask(0));
  // A clone copies size, offset, group and the solid flag but belongs to no list and no actor. It
  // has to be attached before it can be the receiver of a collision test.
  Ref<Hitbox> c = member->clone();
  EXPECT_EQ(c->list, nullptr);
  EXPECT_EQ(c->parent, nullptr);
  EXPECT_EQ(std::vector<int>({c->_width, c->_height, c->_x, c->_y, c->groupID}), std::vector<int>({4, 5, 1, 2, 3}));
  EXPECT_FALSE(c->solid);
}

TEST_F(MaskTest, GridSizesCellsAndScans) {
  // Only whole cells count: 240 / 32 is 7.5 and gives 7 rows, 100 / 32 gives 3 columns.
  EXPECT_EQ(Grid(320, 240, 32, 32).columns, 10);
  EXPECT_EQ(Grid(320, 240, 32, 32).rows, 7);
  EXPECT_EQ(Grid(100, 100, 32, 32).columns, 3);
  EXPECT_EQ(Grid(100, 100, 32, 32).rows, 3);
  try {
    Grid(100, 100, 0, 32);
    ADD_FAILURE();
  } catch (const core::ThrownString& e) {
    EXPECT_EQ(e.text(), "Illegal Grid, sizes cannot be 0.");
  }

  Grid cells(320, 240, 32, 32);
  // Columns run from 0 to 9, so 10 is one past the end: the write is dropped and the read answers
  // false.
  cells.setTile(10, 0);
  EXPECT_FALSE(cells.getTile(10, 0));
  EXPECT_FALSE(cells.getTile(-1, 0));
  cells.setTile(5, 2);
  EXPECT_TRUE(cells.getTile(5, 2));
  EXPECT_FALSE(cells.getTile(4, 2));

  // Which cells a 32 x 32 box tests: each case marks one cell solid.
  struct Case {
    double x;
    int column;
    bool hit;
  };
  Ref<Actor> ground = boxActor(0, 0, 320, 240, 1), mover = boxActor(0, 0, 32, 32);
  // A box at 32 spans 32 to 64 and covers column 1 only, as its right edge merely touches column
  // 2. At 33 it spans 33 to 65 and reaches one pixel into column 2, while column 0 ended at 32.
  for (Case c : {Case{32, 1, true}, Case{32, 2, false}, Case{33, 1, true}, Case{33, 2, true}, Case{33, 0, false}}) {
    // A new grid for each case, as a cell left solid by an earlier case would change the answer.
    auto g = attached(make<Grid>(320, 240, 32, 32), *ground);
    g->setTile(c.column, 0);
    auto box = attached(make<Hitbox>(32, 32), *mover);
    mover->colX = c.x;
    EXPECT_EQ(g->collideHitbox(*box), c.hit) << "box at " << c.x << ", solid column " << c.column;
  }

  // A box just left of the grid covers none of its cells.
  auto g = attached(make<Grid>(320, 240, 32, 32), *ground);
  g->setTile(0, 0);
  auto small = attached(make<Hitbox>(10, 10), *mover);
  // The box spans -20 to -10. Division by 32 that truncates toward zero would put both edges in
  // column 0, whose cell is solid, so this catches wrong rounding of negative positions.
  mover->colX = -20;
  EXPECT_FALSE(g->collideHitbox(*small));

  // A hit records the cell and hands the grid's group to the hitbox.
  auto fine = attached(make<Grid>(320, 240, 16, 16), *ground);
  fine->setTile(3, 4);
  // 50 / 16 gives column 3 and 66 / 16 gives row 4. The 10 x 10 box stays inside that cell, whose
  // corner is at (48, 64).
  mover->colX = 50;
  mover->colY = 66;
  EXPECT_TRUE(fine->collideHitbox(*small));
  EXPECT_EQ(fine->lastBounds, platform::geom::Rectangle(48, 64, 16, 16));
  EXPECT_EQ(small->lastColID, 1);
}

TEST_F(MaskTest, ListBoundsMembershipAndGroupFilter) {
  Ref<Actor> a = boxActor(0, 0, 40, 40, 4);
  auto list = make<Masklist>(std::vector<Ref<Mask>>{make<Hitbox>(10, 10, -5, 0), make<Hitbox>(6, 6, 20, 4)}, a.get());
  // The members span x -5 to 1 + 4 and 20 to 26, so the list runs from -5 to 26, a width of 31.
  EXPECT_EQ(std::vector<int>({list->_x, list->_y, list->_width, list->_height}), std::vector<int>({-5, 0, 31, 10}));
  // The right and bottom edges of the bounds never fall below 0. This member ends at -10, yet the
  // width is 0 - (-20) = 20 and not 10.
  auto single = make<Masklist>(std::vector<Ref<Mask>>{make<Hitbox>(10, 10, -20, -20)}, a.get());
  EXPECT_EQ(std::vector<int>({single->_x, single->_y, single->_width, single->_height}),
            std::vector<int>({-20, -20, 20, 20}));

  // A member's change of size reaches the list's bounds.
  static_cast<Hitbox*>(list->getMask(1))->set_width(16);
  // The second member now ends at 20 + 16 = 36, and 36 - (-5) = 41.
  EXPECT_EQ(list->_width, 41);

  // -1000 takes the parent's group; the list gathers what that group meets.
  auto inherit = make<Masklist>(std::vector<Ref<Mask>>{}, a.get());
  // The temporary reference ends with this statement, so from here on the list alone keeps the new
  // member alive.
  auto* m = inherit->add(make<Hitbox>(1, 1, 0, 0, true, GameModel::INHERIT_GROUP_ID).get());
  EXPECT_EQ(m->groupID, 4);
  EXPECT_EQ(inherit->add(nullptr), nullptr);
  // A bare mask is not taken as a member, so the count stays at the one hitbox.
  inherit->add(make<Mask>().get());
  EXPECT_EQ(inherit->get_count(), 1);

  // getMask and removeAt take the index modulo the count, with its sign.
  auto three = make<Masklist>(
      std::vector<Ref<Mask>>{make<Hitbox>(1, 1), make<Hitbox>(2, 2), make<Hitbox>(3, 3)}, a.get());
  // 5 modulo 3 is 2, the last member. -1 modulo 3 stays -1, which names no member and gives null.
  EXPECT_EQ(three->getMask(5), three->masks()[2].as<Mask>());
  EXPECT_EQ(three->getMask(-1), nullptr);
  // Held by reference so it outlives its removal: 4 modulo 3 is 1, the index of this member. It
  // loses its list but keeps its parent.
  Ref<Mask> second = three->masks()[1].asRef<Mask>();
  three->removeAt(4);
  EXPECT_EQ(three->get_count(), 2);
  EXPECT_EQ(second->list, nullptr);
  EXPECT_EQ(second->parent, a.get());
  auto empty = make<Masklist>(std::vector<Ref<Mask>>{}, a.get());
  // With a count of 0 there is nothing to take the modulo by, so an empty list has to answer
  // before the division.
  EXPECT_EQ(empty->getMask(0), nullptr);
  empty->removeAt(0);

  // A member of group 3 is passed over against group 1, tested against a region.
  Ref<Actor> b = boxActor(0, 0, 40, 40);
  // All boxes here cover the same 40 x 40 area, so only the groups can decide between hit and
  // miss.
  auto filtered = make<Masklist>(std::vector<Ref<Mask>>{make<Hitbox>(40, 40, 0, 0, true, 3)}, b.get());
  auto tile = attached(make<Hitbox>(40, 40, 0, 0, true, 1), *a);
  EXPECT_FALSE(filtered->collide(*tile));
  auto region = attached(make<Hitbox>(40, 40, 0, 0, false, GameModel::REGIONS_GROUP_ID), *a);
  EXPECT_TRUE(filtered->collide(*region));
  EXPECT_EQ(filtered->lastColID, GameModel::REGIONS_GROUP_ID);
  EXPECT_EQ(filtered->lastCheckedMask, filtered->masks()[0].as<Mask>());
}

TEST_F(MaskTest, ListReportsTheFirstMemberThatHits) {
  Ref<Actor> a = boxActor(0, 0, 40, 40), b = boxActor(30, 0, 40, 40);
  // The members span x 0 to 10 and 32 to 42 while the other box starts at 30, so the first misses
  // and the second hits. The list copies the bounds and the mask of the member that hit.
  auto list = make<Masklist>(std::vector<Ref<Mask>>{make<Hitbox>(10, 10, 0, 0), make<Hitbox>(10, 10, 32, 0)}, a.get());
  auto other = attached(make<Hitbox>(40, 40), *b);
  EXPECT_TRUE(list->collide(*other));
  EXPECT_EQ(list->lastCheckedMask, list->masks()[1].as<Mask>());
  EXPECT_EQ(list->lastBounds, platform::geom::Rectangle(32, 0, 10, 10));
  // A removed member is no longer named as the one that hit.
  list->remove(list->masks()[1].as<Mask>());
  EXPECT_EQ(list->lastCheckedMask, nullptr);
}

TEST_F(MaskTest, PixelMasksNeverHitAndNeedABitmap) {
  Ref<Actor> a = boxActor(0, 0, 40, 40);
  auto p = attached(make<Pixelmask>(core::Dynamic(platform::display::BitmapData::create(8, 4))), *a);
  EXPECT_EQ(p->_width, 8);
  EXPECT_EQ(p->_height, 4);
  // The two overlap fully, so the miss comes from the kind of mask and not from its position.
  EXPECT_FALSE(p->collide(*attached(make<Hitbox>(40, 40), *a)));
  try {
    Pixelmask bad(core::Dynamic(3));
    ADD_FAILURE();
  } catch (const core::ThrownString& e) {
    EXPECT_EQ(e.text(), "Invalid Pixelmask source image.");
  }
}

TEST_F(MaskTest, ProjectionAndInformationPool) {
  Ref<Actor> a = boxActor(0, 0, 10, 20);
  auto m = attached(make<Mask>(), *a);
  // Along the axis (1, 0) only the width counts, so the 10 x 20 box projects to 0 to 10.
  auto axis = make<com::tessary::utils::PointObject>(1, 0);
  Ref<CollisionInfo> info = CollisionInfo::getCollisionInfo();
  EXPECT_TRUE(info->solidCollision);
  m->projectMask(axis.get(), info.get());
  EXPECT_EQ(info->min, 0);
  EXPECT_EQ(info->max, 10);

  // Empties the pool first, so that the records handed out below can only be the ones recycled
  // here.
  CollisionInfo::resetStatics();
  CollisionInfo::recycle(info.get());
  // The pool does not check for duplicates: a record recycled twice is handed out twice, and two
  // callers would then share it. The third request finds the pool empty and gets a different
  // record.
  CollisionInfo::recycle(info.get());
  EXPECT_EQ(CollisionInfo::getCollisionInfo(), info);
  EXPECT_EQ(CollisionInfo::getCollisionInfo()->max, 10);  // handed back as it was
  EXPECT_NE(CollisionInfo::getCollisionInfo(), info);
  CollisionInfo::resetStatics();
}

}  // namespace
