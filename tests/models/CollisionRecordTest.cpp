// Collision records and contact points: their pools, the mirror that
// switchData fills and links, the response table by pair of groups.
#include <gtest/gtest.h>

#include <vector>

#include "models/Actor.h"
#include "models/PhysicsMode.h"
#include "models/actor/ActorType.h"
#include "models/actor/Collision.h"
#include "models/actor/CollisionPoint.h"
#include "models/actor/Group.h"
#include "support/AllocationCounter.h"

namespace {

using com::tessary::models::Actor;
using com::tessary::models::actor::ActorType;
using com::tessary::models::actor::Collision;
using com::tessary::models::actor::CollisionPoint;
using com::tessary::models::actor::Group;
using core::Dynamic;
using core::make;
using core::Ref;

// Follows collision records and contact points through their life: taken from a static pool,
// filled, mirrored into a twin and given back cleared. It also checks the response table, another
// static, which is looked up by a pair of group numbers. Because the tests share these statics,
// they are reset on both sides of each test.
class CollisionRecordTest : public ::testing::Test {
 protected:
  // The reset at the start matters as well, since other tests in the same program may have left
  // records in the pools.
  void SetUp() override {
    Collision::resetStatics();
    CollisionPoint::resetStatics();
  }
  void TearDown() override {
    Collision::resetStatics();
    CollisionPoint::resetStatics();
  }
  static Ref<Actor> actor() {
    Actor::Args a;
    a.physicsMode = com::tessary::models::PhysicsMode::MINIMAL_PHYSICS;
    return Actor::create(a);
  }
};

TEST_F(CollisionRecordTest, PoolsHandOutTheLastReturnedFirstAndRecordsCleared) {
  Ref<Collision> fresh = Collision::get();
  EXPECT_TRUE(fresh->points->empty());
  EXPECT_FALSE(fresh->thisFromTop);

  // Made directly, not taken from the pool, so the two enter it only through the recycle calls, in
  // a known order.
  Ref<Collision> a = make<Collision>(), b = make<Collision>();
  a->thisFromLeft = a->solidCollision = a->useBounds = true;
  a->groupA = 3;
  a->groupB = 5;
  a->bounds = {1, 2, 3, 4};
  a->points->push(Dynamic(make<CollisionPoint>(1, 1, 0, 1)));
  // b goes in first and a second, so a comes out first and b after it.
  Collision::recycle(b.get());
  Collision::recycle(a.get());
  Ref<Collision> first = Collision::get();
  EXPECT_EQ(first, a);
  EXPECT_FALSE(first->thisFromLeft || first->solidCollision || first->useBounds);
  EXPECT_TRUE(first->points->empty());
  EXPECT_EQ(first->bounds, platform::geom::Rectangle());
  EXPECT_EQ(first->groupA, 3);  // the groups survive the pool
  EXPECT_EQ(first->groupB, 5);
  EXPECT_EQ(Collision::get(), b);

  Ref<CollisionPoint> p = CollisionPoint::get(5, 6, 7, 8);
  CollisionPoint::free(p.get());
  // The same object returns with all four values overwritten; none of 5, 6, 7, 8 may remain.
  Ref<CollisionPoint> again = CollisionPoint::get(1, 2, 0, -1);
  EXPECT_EQ(again, p);
  EXPECT_EQ(std::vector<double>({again->x, again->y, again->normalX, again->normalY}),
            std::vector<double>({1, 2, 0, -1}));
}

TEST_F(CollisionRecordTest, RecordsNewFromThePoolTakeAManifoldsPointsWithoutAllocating) {
  // Records the pool has made but never used, and points waiting in theirs.
  std::vector<Ref<Collision>> records;
  // All eight are held at once, so each get() has to supply a different record.
  for (int i = 0; i < 8; ++i) records.push_back(Collision::get());
  std::vector<Ref<CollisionPoint>> points;
  // 8 records × 2 points, the most a Box2D manifold holds, need 16 points.
  for (int i = 0; i < 16; ++i) points.push_back(make<CollisionPoint>(0, 0, 0, 1));
  for (auto& p : points) CollisionPoint::free(p.get());
  // Read after both vectors have grown and the points are back in the pool, so only the loop below
  // is counted. Zero means each points list already has room for two entries.
  const uint64_t before = testsupport::allocations();
  for (auto& r : records)
    for (int k = 0; k < 2; ++k) r->points->push(Dynamic(CollisionPoint::get(k, k, 0, 1)));
  EXPECT_EQ(testsupport::allocations() - before, 0u);
  EXPECT_EQ(records.back()->points->size(), 2u);
}

TEST_F(CollisionRecordTest, SwitchDataMirrorsTheSidesAndSharesThePoints) {
  Ref<Actor> one = actor(), two = actor();
  Ref<Collision> a = make<Collision>(), b = make<Collision>();
  a->thisActor = a->actorA = one;
  a->otherActor = a->actorB = two;
  // In the twin, "this" and "other" change places: otherFromTop arrives as thisFromTop,
  // thisFromRight as otherFromRight. actorA, groupA and groupB keep their places.
  a->otherFromTop = a->thisCollidedWithTile = a->thisFromRight = a->solidCollision = true;
  a->groupA = 2;
  a->groupB = 9;
  a->points->push(Dynamic(make<CollisionPoint>(1, 2, 0, 1)));
  // Set beforehand to show that switchData leaves the bounds and the remove flag of its target
  // alone.
  b->bounds = {7, 7, 7, 7};
  b->remove = true;

  EXPECT_EQ(a->switchData(nullptr), nullptr);
  EXPECT_EQ(a->switchData(b.get()), b.get());
  EXPECT_TRUE(b->thisFromTop);
  EXPECT_TRUE(b->otherCollidedWithTile);
  EXPECT_TRUE(b->otherFromRight);
  EXPECT_FALSE(b->thisFromRight);
  EXPECT_EQ(b->thisActor, two);
  EXPECT_EQ(b->otherActor, one);
  EXPECT_EQ(b->actorA, one);
  EXPECT_TRUE(b->solidCollision);
  EXPECT_EQ(b->groupA, 2);
  EXPECT_EQ(b->points, a->points);
  EXPECT_EQ(b->bounds, platform::geom::Rectangle(7, 7, 7, 7));
  EXPECT_TRUE(b->remove);
  EXPECT_EQ(a->linkedCollision, b);
  EXPECT_EQ(b->linkedCollision, a);

  // Clearing one twin empties the points of both.
  b->clear();
  EXPECT_TRUE(a->points->empty());
}

TEST_F(CollisionRecordTest, ResponsesFileUnderTypeGroupsGroupIdsOrMinusOne) {
  auto type = make<ActorType>(1, 0, "Bat", 4, 0, nullptr, nullptr, 0, true, true, false);
  auto group = make<Group>(7, "Walls");
  // The type files under its group number 4 and the group under its own number 7. The entry is
  // found in either order, while the pair (4, 4) stays empty.
  Collision::addResponse(Dynamic(type), Dynamic(group), "sensor");
  ASSERT_NE(Collision::response(4, 7), nullptr);
  EXPECT_EQ(Collision::response(7, 4)->asString(), "sensor");
  EXPECT_EQ(Collision::response(4, 4), nullptr);
  // Neither a number nor a string is a type or a group, so both sides become −1 and such responses
  // share one slot.
  Collision::addResponse(Dynamic(3), Dynamic("no group"), "solid");
  EXPECT_EQ(Collision::response(-1, -1)->asString(), "solid");
}

}  // namespace
