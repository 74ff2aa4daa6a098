// The smooth-edge colliders: circles and polygons against edge chains.
#include <gtest/gtest.h>

#include <cmath>

#include "box2D/collision/B2Manifold.h"
#include "box2D/common/math/B2Transform.h"
#include "box2D/dynamics/contacts/B2EdgeAndCircleContact.h"
#include "box2D/dynamics/contacts/B2PolyAndEdgeContact.h"
#include "core/ThrownString.h"
#include "WorldSupport.h"

namespace box2d_test {
namespace {

using box2D::collision::B2Manifold;
using box2D::common::math::B2Transform;
using box2D::dynamics::contacts::B2EdgeAndCircleContact;
using box2D::dynamics::contacts::B2PolyAndEdgeContact;

// The chain (-1, 0)-(0, 0)-(1, 0) as two edges with each other's far end as ghost.
struct Chain {
  core::Ref<B2EdgeShape> first = core::make<B2EdgeShape>(B2Vec2(-1, 0), B2Vec2(0, 0));
  core::Ref<B2EdgeShape> second = core::make<B2EdgeShape>(B2Vec2(0, 0), B2Vec2(1, 0));
  // Each edge gets the other's far end as its ghost vertex, and the flag must be set with it for
  // the collider to take the neighbour into account.
  Chain() {
    first->m_v3.set(1, 0);
    first->m_hasVertex3 = true;
    second->m_v0.set(-1, 0);
    second->m_hasVertex0 = true;
  }
};

TEST(EdgeAndCircle, ChainHandsTheCircleToOneEdgeAtATime) {
  Chain chain;
  B2EdgeAndCircleContact contact;
  B2CircleShape circle(0.6);
  B2Transform identity;
  B2Transform at;
  // The centre lies over the second edge, 0.5 above it. It is also about 0.51 from the first
  // edge's end, within the radius of 0.6, so without the ghost vertex the first edge would report
  // a contact too.
  at.position.set(0.1, 0.5);
  B2Manifold m;

  contact.b2CollideEdgeAndCircle(m, *chain.second, identity, circle, at);
  ASSERT_EQ(m.m_pointCount, 1);
  EXPECT_EQ(m.m_type, B2Manifold::e_faceA);
  contact.b2CollideEdgeAndCircle(m, *chain.first, identity, circle, at);
  EXPECT_EQ(m.m_pointCount, 0);
  EXPECT_EQ(m.m_type, B2Manifold::e_faceA);  // untouched without a point

  // Straight above the shared vertex neither edge has the centre over its inside, so both report
  // the vertex itself, as a circle contact at (0, 0).
  at.position.set(0, 0.5);
  for (auto* edge : {chain.first.get(), chain.second.get()}) {
    contact.b2CollideEdgeAndCircle(m, *edge, identity, circle, at);
    ASSERT_EQ(m.m_pointCount, 1);
    EXPECT_EQ(m.m_type, B2Manifold::e_circles);
    EXPECT_EQ(m.m_localPoint.x, 0.0);
    EXPECT_EQ(m.m_localPoint.y, 0.0);
  }

  // Below the edge the normal points down; exactly at the radius it still touches.
  const double reach = chain.second->m_radius + circle.m_radius;
  at.position.set(0.5, -reach);
  contact.b2CollideEdgeAndCircle(m, *chain.second, identity, circle, at);
  ASSERT_EQ(m.m_pointCount, 1);
  EXPECT_EQ(m.m_localPlaneNormal.y, -1.0);
  // One billionth past the summed radii is enough to lose the contact, which fixes the limit as
  // inclusive.
  at.position.set(0.5, -reach - 1e-9);
  contact.b2CollideEdgeAndCircle(m, *chain.second, identity, circle, at);
  EXPECT_EQ(m.m_pointCount, 0);
}

TEST(EdgeAndCircle, ANonFiniteEdgeFailsTheAssertion) {
  const double nan = std::nan("");
  auto edge = core::make<B2EdgeShape>(B2Vec2(nan, 0), B2Vec2(1, 0));
  B2EdgeAndCircleContact contact;
  B2CircleShape circle(0.5);
  B2Transform identity;
  B2Manifold m;
  // Starts at 1 so that the final check means something: the count must be cleared before the
  // assertion throws, or a stale point would survive the failure.
  m.m_pointCount = 1;
  try {
    contact.b2CollideEdgeAndCircle(m, *edge, identity, circle, identity);
    FAIL();
  } catch (const core::ThrownString& e) {
    EXPECT_EQ(e.text(), "Assertion Failed");
  }
  EXPECT_EQ(m.m_pointCount, 0);
}

TEST(PolyAndEdge, BoxOnASingleEdgeUsesTheEdgeFace) {
  auto edge = core::make<B2EdgeShape>(B2Vec2(-1, 0), B2Vec2(1, 0));
  auto box = B2PolygonShape::asBox(0.5, 0.5);
  B2PolyAndEdgeContact contact;
  B2Transform identity;
  B2Transform above;
  // The box's half height is 0.5, so its bottom side lies exactly on the edge.
  above.position.set(0, 0.5);
  B2Manifold m;
  contact.b2CollidePolyAndEdge(m, *edge, identity, *box, above);
  EXPECT_FALSE(contact.m_front);
  // The normal is a static member shared by all contacts of this class, so it has to be read
  // before another collision overwrites it.
  EXPECT_EQ(B2PolyAndEdgeContact::m_normal.x, 0.0);
  EXPECT_EQ(B2PolyAndEdgeContact::m_normal.y, 1.0);
  ASSERT_EQ(m.m_pointCount, 2);
  EXPECT_EQ(m.m_type, B2Manifold::e_faceA);
  EXPECT_EQ(m.m_localPlaneNormal.y, 1.0);
  EXPECT_EQ(m.m_localPoint.x, 1.0);
  EXPECT_EQ(m.m_localPoint.y, 0.0);
  // Contact points are in the box's own frame, where the bottom side is at y -0.5.
  for (int i = 0; i < 2; ++i) EXPECT_DOUBLE_EQ(m.m_points[static_cast<size_t>(i)].m_localPoint.y, -0.5);

  // Swapping the ends turns the edge's own direction round, so m_front changes, but the resulting
  // normal must still point up towards the box.
  auto reversed = core::make<B2EdgeShape>(B2Vec2(1, 0), B2Vec2(-1, 0));
  contact.b2CollidePolyAndEdge(m, *reversed, identity, *box, above);
  EXPECT_TRUE(contact.m_front);
  EXPECT_EQ(m.m_localPlaneNormal.y, 1.0);
  EXPECT_EQ(m.m_localPoint.x, 1.0);

  // More than 32 vertices: the scratch polygon grows and the results stay.
  std::vector<B2Vec2> ring;
  // Rising angles give the counter-clockwise order polygons need. Vertex 30 falls at 270 degrees,
  // the lowest point, and just reaches the edge once the ring is raised by 0.5.
  for (int i = 0; i < 40; ++i) {
    const double a = 2 * 3.141592653589793 * i / 40.0;
    ring.emplace_back(0.5 * std::cos(a), 0.5 * std::sin(a));
  }
  auto many = B2PolygonShape::asArray(ring, 40);
  B2Transform resting;
  resting.position.set(0, 0.5);
  contact.b2CollidePolyAndEdge(m, *edge, identity, *many, resting);
  EXPECT_GE(m.m_pointCount, 1);
}

// A straight 5-vertex chain on a static body, ghost vertices linked.
void addChain(Scene& s, B2Body* ground) {
  const B2Vec2 pts[] = {B2Vec2(-20, 0), B2Vec2(-10, 0), B2Vec2(0, 0), B2Vec2(10, 0), B2Vec2(20, 0)};
  // The first edge has no vertex before it and the last none after it, so these two keep one end
  // without a ghost. The inner joints are linked from both sides.
  for (int i = 0; i < 4; ++i) {
    auto edge = core::make<B2EdgeShape>(pts[i], pts[i + 1]);
    if (i > 0) {
      edge->m_v0 = pts[i - 1];
      edge->m_hasVertex0 = true;
    }
    if (i < 3) {
      edge->m_v3 = pts[i + 2];
      edge->m_hasVertex3 = true;
    }
    auto fd = core::make<B2FixtureDef>();
    fd->shape = edge;
    // Without friction on the ground, the crate is not slowed on its way along the chain.
    fd->friction = 0.0;
    ground->createFixture(*fd);
  }
  (void)s;
}

TEST(SmoothEdges, RollingCircleAndSlidingBoxKeepTheirHeightAlongAChain) {
  Scene s(10.0);
  B2Body* ground = s.body(0, 0, B2Body::b2_staticBody);
  addChain(s, ground);
  B2Body* ball = s.body(-15, -0.5);
  s.circle(ball, 0.5)->setFriction(0.0);
  B2Body* crate = s.body(-17, -3.0);
  s.box(crate, 0.5, 0.5, 1.0, nullptr, 0.0);
  // With rotation locked the crate cannot tip, so a change in its height can come only from the
  // chain.
  crate->setFixedRotation(true);
  // Both bodies come to rest before they are pushed, so the crate's fall from y -3 stays out of
  // the measured heights.
  s.steps(200);  // settle
  ball->setLinearVelocity(B2Vec2(8, 0));
  crate->setLinearVelocity(B2Vec2(8, 0));
  // The minimums start very high and the maximums very low, so the first sample replaces them all.
  double ballMin = 1e9, ballMax = -1e9, crateMin = 1e9, crateMax = -1e9, maxVy = 0;
  for (int i = 0; i < 300; ++i) {
    s.steps(1);
    ballMin = std::min(ballMin, ball->getPosition().y);
    ballMax = std::max(ballMax, ball->getPosition().y);
    crateMin = std::min(crateMin, crate->getPosition().y);
    crateMax = std::max(crateMax, crate->getPosition().y);
    maxVy = std::max({maxVy, std::abs(ball->getLinearVelocity().y), std::abs(crate->getLinearVelocity().y)});
  }
  EXPECT_GT(ball->getPosition().x, 5.0);   // passed the inner vertices at -10 and 0
  EXPECT_GT(crate->getPosition().x, 5.0);
  // A body that caught on an inner vertex would be knocked up or down. The height range shows a
  // lasting shift, and the vertical speed below also catches a brief kick.
  EXPECT_LT(ballMax - ballMin, 0.02);
  EXPECT_LT(crateMax - crateMin, 0.02);
  EXPECT_LT(maxVy, 0.5);
}

}  // namespace
}  // namespace box2d_test
