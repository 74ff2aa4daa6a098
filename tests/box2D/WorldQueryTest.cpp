// Box, shape and point queries and the ray casts.
#include <gtest/gtest.h>

#include <algorithm>

#include "box2D/common/ValueRef.h"
#include "box2D/common/math/B2Transform.h"
#include "core/Array.h"
#include "core/Function.h"
#include "core/ThrownString.h"
#include "WorldSupport.h"

namespace box2d_test {
namespace {

using box2D::common::math::B2Transform;

core::Ref<core::Function> collect(std::vector<B2Fixture*>& out) {
  return core::Function::make([&out](core::Args a) {
    out.push_back(core::arg(a, 0).as<B2Fixture>());
    return core::Dynamic(true);
  });
}

TEST(WorldQuery, BoxQueryUsesFatBoxesWhilePointAndShapeQueriesTestShapes) {
  Scene s(0.0);
  B2Body* b = s.body(0, 0, B2Body::b2_staticBody);
  B2Fixture* f = s.circle(b, 1.0);
  s.world->step(0.01, 3, 3);
  std::vector<B2Fixture*> found;
  // The corner region of the circle's box: inside the (fat) box, outside the circle.
  s.world->queryAABB(collect(found), B2AABB(B2Vec2(0.9, 0.9), B2Vec2(0.95, 0.95)));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0], f);
  found.clear();
  s.world->queryPoint(collect(found), B2Vec2(0.9, 0.9));
  EXPECT_TRUE(found.empty());
  s.world->queryPoint(collect(found), B2Vec2(0.2, 0.2));
  EXPECT_EQ(found.size(), 1u);
  found.clear();
  auto probe = core::make<B2CircleShape>(0.05);
  B2Transform at;
  at.position.set(0.9, 0.9);
  s.world->queryShape(collect(found), probe, &at);
  EXPECT_TRUE(found.empty());
  s.world->queryShape(collect(found), probe, nullptr);  // identity: at the centre
  EXPECT_EQ(found.size(), 1u);
}

TEST(WorldQuery, FalseStopsTheQueryAndAMissingCallbackThrows) {
  Scene s(0.0);
  for (int i = 0; i < 3; ++i) s.circle(s.body(i * 0.1, 0, B2Body::b2_staticBody), 1.0);
  s.world->step(0.01, 3, 3);
  int calls = 0;
  auto stop = core::Function::make([&calls](core::Args) {
    ++calls;
    return core::Dynamic();  // no value counts as false
  });
  s.world->queryAABB(stop, B2AABB(B2Vec2(-1, -1), B2Vec2(1, 1)));
  EXPECT_EQ(calls, 1);
  EXPECT_THROW(s.world->queryAABB(nullptr, B2AABB(B2Vec2(-1, -1), B2Vec2(1, 1))), core::ThrownString);
}

TEST(WorldQuery, RayCastOneReturnsTheNearestFixture) {
  Scene s(0.0);
  B2Fixture* nearF = s.box(s.body(2, 0, B2Body::b2_staticBody), 0.5, 0.5);
  B2Fixture* farF = s.box(s.body(6, 0, B2Body::b2_staticBody), 0.5, 0.5);
  s.world->step(0.01, 3, 3);
  EXPECT_EQ(s.world->rayCastOne(B2Vec2(0, 0), B2Vec2(10, 0)), nearF);
  EXPECT_EQ(s.world->rayCastOne(B2Vec2(10, 0), B2Vec2(0, 0)), farF);
  EXPECT_EQ(s.world->rayCastOne(B2Vec2(0, 5), B2Vec2(10, 5)), nullptr);
  EXPECT_EQ(s.world->rayCastAll(B2Vec2(0, 5), B2Vec2(10, 5))->size(), 0u);
  EXPECT_EQ(s.world->rayCastAll(B2Vec2(0, 0), B2Vec2(10, 0))->size(), 2u);

  double reportedX = 0;
  auto first = core::Function::make([&reportedX](core::Args a) {
    auto* p = a[1].as<box2D::common::ValueRef<B2Vec2>>();
    reportedX = p->value().x;
    return core::Dynamic(0.0);
  });
  s.world->rayCast(first, B2Vec2(0, 0), B2Vec2(10, 0));
  EXPECT_GT(reportedX, 0.0);
}

TEST(WorldQuery, AMissBetweenANearAndAFarHitKeepsTheSearchShort) {
  // Along y = 0 from x 0 to 10: a box hit at x 1.5 (fraction 0.15); right behind it a box
  // hit at x 1.6, whose fat box still reaches the near hit; circles the ray passes just
  // beside (their fat boxes cross it, their shapes do not); and a far box hit at x 5.5.
  Scene s(0.0);
  // Made far to near: the tree then reports the near box first, the misses after it.
  B2Fixture* farF = s.box(s.body(6, 0, B2Body::b2_staticBody), 0.5, 0.5);
  for (double x : {1.4, 1.0, 0.6}) s.circle(s.body(x, 0.55, B2Body::b2_staticBody), 0.5);
  B2Fixture* behindF = s.box(s.body(2.1, 0, B2Body::b2_staticBody), 0.5, 0.5);
  B2Fixture* nearF = s.box(s.body(2, 0, B2Body::b2_staticBody), 0.5, 0.5);
  s.world->step(0.01, 3, 3);

  // A callback that keeps the search to its nearest hit, as rayCastOne's does.
  std::vector<B2Fixture*> reported;
  auto nearest = core::Function::make([&reported](core::Args a) {
    reported.push_back(core::arg(a, 0).as<B2Fixture>());
    return core::Dynamic(core::arg(a, 3).toFloat());
  });
  s.world->rayCast(nearest, B2Vec2(0, 0), B2Vec2(10, 0));
  ASSERT_FALSE(reported.empty());
  EXPECT_NE(std::find(reported.begin(), reported.end(), nearF), reported.end());
  // A miss hands back the limit the search already has: the far box is never reached.
  EXPECT_EQ(std::find(reported.begin(), reported.end(), farF), reported.end());
  // The box right behind is reported after the near one (its fat box reaches the shortened
  // segment), yet rayCastOne keeps the nearest hit, not the last one reported.
  EXPECT_EQ(s.world->rayCastOne(B2Vec2(0, 0), B2Vec2(10, 0)), nearF);
  (void)behindF;
}

}  // namespace
}  // namespace box2d_test
