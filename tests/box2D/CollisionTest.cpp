// Manifolds, contact identifiers, world manifolds and the narrow phase.
#include <gtest/gtest.h>

#include <cmath>

#include "box2D/collision/B2AABB.h"
#include "box2D/collision/B2Collision.h"
#include "box2D/collision/B2ContactID.h"
#include "box2D/collision/B2Manifold.h"
#include "box2D/collision/B2RayCastInput.h"
#include "box2D/collision/B2RayCastOutput.h"
#include "box2D/collision/B2WorldManifold.h"
#include "box2D/collision/shapes/B2CircleShape.h"
#include "box2D/collision/shapes/B2PolygonShape.h"
#include "box2D/common/math/B2Math.h"
#include "GeometrySupport.h"

using namespace box2D::collision;
using namespace box2D::collision::shapes;
using namespace box2D::common::math;

namespace {
using box2d_test::at;
using box2d_test::str;

core::Ref<B2PolygonShape> unitBox() {
  auto b = core::make<B2PolygonShape>();
  b->setAsBox(0.5, 0.5);
  return b;
}
}  // namespace

TEST(B2ContactID, KeyAndFeaturesStayInStep) {
  B2ContactID id;
  id.set_key(0x00010203u);
  EXPECT_EQ(id.features.get_referenceEdge(), 3);
  EXPECT_EQ(id.features.get_incidentEdge(), 2);
  EXPECT_EQ(id.features.get_incidentVertex(), 1);
  EXPECT_EQ(id.features.get_flip(), 0);
  id.set_key(0x80000000u);
  EXPECT_EQ(id.features.get_flip(), 128);
  id.set_key(0x00010203u);
  id.features.set_flip(1);
  EXPECT_EQ(id.get_key(), 0x01010203u);
  id.features.set_incidentEdge(257);
  EXPECT_EQ(id.features.get_incidentEdge(), 257);
  EXPECT_EQ((id.get_key() >> 8) & 0xFFu, 1u);

  B2ContactID other;
  other.indexA = 7;
  other.set(id);
  EXPECT_EQ(other.get_key(), id.get_key());
  EXPECT_EQ(other.indexA, 7);
  id.indexA = 5;
  EXPECT_EQ(id.copy().indexA, 0);
}

TEST(B2ContactID, CopiesWriteOnlyTheirOwnKey) {
  B2ManifoldPoint a;
  a.m_id.set_key(0x0102u);
  B2ManifoldPoint b = a;
  b.m_id.features.set_referenceEdge(9);
  EXPECT_EQ(a.m_id.get_key(), 0x0102u);
  EXPECT_EQ(b.m_id.get_key(), 0x0109u);
  B2Manifold m;
  m.m_points[0] = a;
  B2Manifold copy = m.copy();
  copy.m_points[0].m_id.features.set_flip(1);
  EXPECT_EQ(m.m_points[0].m_id.get_key(), 0x0102u);
  EXPECT_EQ(copy.m_points[0].m_id.get_key(), 0x01000102u);
  a.reset();
  EXPECT_EQ(a.m_id.get_key(), 0u);
  EXPECT_EQ(a.m_id.features.get_incidentEdge(), 0);
}

TEST(B2Collision, BoxRestingOnBoxGivesTwoFaceAPointsWithStableKeys) {
  auto a = unitBox(), b = unitBox();
  B2Manifold m;
  const B2Transform xfA = at(0, 0), xfB = at(0, 1);
  B2Collision::collidePolygons(m, *a, xfA, *b, xfB);
  ASSERT_EQ(m.m_pointCount, 2);
  EXPECT_EQ(m.m_type, B2Manifold::e_faceA);
  EXPECT_EQ(m.m_localPlaneNormal.toString(), "(0, 1)");
  EXPECT_EQ(m.m_localPoint.toString(), "(0, 0.5)");
  EXPECT_EQ(m.m_points[0].m_localPoint.toString(), "(-0.5, -0.5)");
  EXPECT_EQ(m.m_points[1].m_localPoint.toString(), "(0.5, -0.5)");
  EXPECT_EQ(m.m_points[0].m_id.get_key(), 0x00000002u);
  EXPECT_EQ(m.m_points[1].m_id.get_key(), 0x00010102u);

  B2WorldManifold wm;
  wm.initialize(m, xfA, a->m_radius, xfB, b->m_radius);
  EXPECT_EQ(wm.m_normal.toString(), "(0, 1)");
  EXPECT_EQ(wm.m_points[0].toString(), "(-0.5, 0.5)");
  EXPECT_EQ(wm.m_points[1].toString(), "(0.5, 0.5)");
}

TEST(B2Collision, SeparatedPolygonsFindNothingAndKeepTheOtherFields) {
  auto a = unitBox(), b = unitBox();
  B2Manifold m;
  B2Collision::collidePolygons(m, *a, at(0, 0), *b, at(0, 1));
  B2Collision::collidePolygons(m, *a, at(0, 0), *b, at(0, 1.0101));
  EXPECT_EQ(m.m_pointCount, 0);
  EXPECT_EQ(m.m_type, B2Manifold::e_faceA);
  EXPECT_EQ(m.m_localPoint.toString(), "(0, 0.5)");
  EXPECT_EQ(m.m_points[1].m_id.get_key(), 0x00010102u);
  B2Collision::collidePolygons(m, *a, at(0, 0), *b, at(0, 1.0099));
  EXPECT_EQ(m.m_pointCount, 2);
}

TEST(B2Collision, ReferenceFaceOnBFlipsTheKeys) {
  auto a = unitBox();
  auto b = core::make<B2PolygonShape>();
  b->setAsBox(2, 0.5);
  B2Manifold m;
  // A tilted small box whose corner dips into a wide box below: B's top face separates more.
  B2Collision::collidePolygons(m, *a, at(0, 1.1, 0.3), *b, at(0, 0));
  ASSERT_GT(m.m_pointCount, 0);
  EXPECT_EQ(m.m_type, B2Manifold::e_faceB);
  EXPECT_EQ(m.m_localPlaneNormal.toString(), "(0, 1)");
  for (int i = 0; i < m.m_pointCount; ++i) EXPECT_EQ(m.m_points[static_cast<size_t>(i)].m_id.get_key() >> 24, 1u);
  B2WorldManifold wm;
  wm.initialize(m, at(0, 1.1, 0.3), a->m_radius, at(0, 0), b->m_radius);
  EXPECT_NEAR(wm.m_normal.x, 0, 1e-12);
  EXPECT_EQ(wm.m_normal.y, -1.0);
}

TEST(B2Collision, ATiltedBoxTouchingWithOneCornerGivesOnePoint) {
  auto a = core::make<B2PolygonShape>(), b = unitBox();
  a->setAsBox(2, 0.5);
  // The lowest corner of the tilted box dips 0.005 below the top face, the other bottom corner is
  // far above it.
  const double angle = 0.3;
  const double lowest = 0.5 * std::cos(angle) + 0.5 * std::sin(angle);
  B2Manifold m;
  B2Collision::collidePolygons(m, *a, at(0, 0), *b, at(0, 0.5 + lowest - 0.005, angle));
  ASSERT_EQ(m.m_pointCount, 1);
  EXPECT_EQ(m.m_type, B2Manifold::e_faceA);
  EXPECT_EQ(m.m_points[0].m_id.features.get_referenceEdge(), 2);
}

TEST(B2Collision, AHexagonAndATriangleClipToExactPoints) {
  // A flat-topped hexagon at the origin (top edge 3, from (2, 1) to (-2, 1)) and a triangle
  // whose flat bottom edge 0 lies 0.25 deep in it and reaches past the hexagon's top right
  // corner. Both faces separate by -0.25, a tie, so the first polygon is the reference
  // either way round; the incident edge is cut where it passes the reference face's side,
  // 0.01 (the two skins of 0.005) beyond the reference edge's end, and that point carries the key
  // of the end that was cut away.
  const B2Vec2 hexagon[] = {B2Vec2(-2, -1), B2Vec2(2, -1), B2Vec2(3, 0), B2Vec2(2, 1), B2Vec2(-2, 1), B2Vec2(-3, 0)};
  const B2Vec2 triangle[] = {B2Vec2(-1, 0), B2Vec2(1, 0), B2Vec2(0, 2)};
  auto hex = B2PolygonShape::asArray(hexagon, 6);
  auto tri = B2PolygonShape::asArray(triangle, 3);
  const B2Transform xfHex = at(0, 0), xfTri = at(1.75, 0.75);
  struct Row {
    const char* name;
    const B2PolygonShape* a;
    B2Transform xfA;
    const B2PolygonShape* b;
    B2Transform xfB;
    B2Vec2 normal, planePoint, p0, p1;
    uint32_t key0, key1;
  };
  const Row rows[] = {
      // Reference: the hexagon's top. The triangle's bottom runs from x 0.75 to 2.75 and is
      // cut at x 2 + 0.01; points in the triangle's frame.
      {"hexagon first", hex.get(), xfHex, tri.get(), xfTri, B2Vec2(0, 1), B2Vec2(0, 1), B2Vec2(-1, 0), B2Vec2(0.26, 0), 0x00000003u,
       0x00010103u},
      // Reference: the triangle's bottom, from x 0.75 to 2.75. The hexagon's top runs from
      // (2, 1) to (-2, 1) and is cut at x 0.75 - 0.01; points in the hexagon's frame.
      {"triangle first", tri.get(), xfTri, hex.get(), xfHex, B2Vec2(0, -1), B2Vec2(0, 0), B2Vec2(2, 1), B2Vec2(0.74, 1), 0x00000300u,
       0x00010400u},
  };
  for (const Row& r : rows) {
    B2Manifold m;
    B2Collision::collidePolygons(m, *r.a, r.xfA, *r.b, r.xfB);
    ASSERT_EQ(m.m_pointCount, 2) << r.name;
    EXPECT_EQ(m.m_type, B2Manifold::e_faceA) << r.name;
    EXPECT_EQ(str(m.m_localPlaneNormal), str(r.normal)) << r.name;
    EXPECT_EQ(str(m.m_localPoint), str(r.planePoint)) << r.name;
    EXPECT_EQ(str(m.m_points[0].m_localPoint), str(r.p0)) << r.name;
    EXPECT_NEAR(m.m_points[1].m_localPoint.x, r.p1.x, 1e-12) << r.name;
    EXPECT_EQ(m.m_points[1].m_localPoint.y, r.p1.y) << r.name;
    EXPECT_EQ(m.m_points[0].m_id.get_key(), r.key0) << r.name;
    EXPECT_EQ(m.m_points[1].m_id.get_key(), r.key1) << r.name;
  }
}

TEST(B2Collision, TiesInTheSeparatingSearchesKeepTheLowerIndex) {
  // B sits exactly on A's diagonal: A's normals +x (edge 1) and +y (edge 2) tie for the start
  // edge, both faces separate by 1, and B's two left vertices tie for the support of +x.
  auto a = unitBox(), b = unitBox();
  int32_t edge = -1;
  EXPECT_EQ(B2Collision::findMaxSeparation(edge, *a, at(0, 0), *b, at(2, 2)), 1.0);
  EXPECT_EQ(edge, 1);
  EXPECT_EQ(B2Collision::edgeSeparation(*a, at(0, 0), 2, *b, at(2, 2)), 1.0);
  // The same with the pair the other way round: B's -x (edge 3) and -y (edge 0) tie.
  EXPECT_EQ(B2Collision::findMaxSeparation(edge, *b, at(2, 2), *a, at(0, 0)), 1.0);
  EXPECT_EQ(edge, 0);
}

TEST(B2Collision, CirclesTouchingExactlyCollide) {
  B2CircleShape c1(1.0), c2(1.0);
  B2Manifold m;
  B2Collision::collideCircles(m, c1, at(0, 0), c2, at(2, 0));
  ASSERT_EQ(m.m_pointCount, 1);
  EXPECT_EQ(m.m_type, B2Manifold::e_circles);
  EXPECT_EQ(m.m_points[0].m_id.get_key(), 0u);
  B2Collision::collideCircles(m, c1, at(0, 0), c2, at(2.0000001, 0));
  EXPECT_EQ(m.m_pointCount, 0);
  EXPECT_EQ(m.m_type, B2Manifold::e_circles);

  B2Manifold same;
  B2Collision::collideCircles(same, c1, at(1, 1), c2, at(1, 1));
  B2WorldManifold wm;
  wm.initialize(same, at(1, 1), 2.0, at(1, 1), 1.0);
  EXPECT_EQ(wm.m_normal.toString(), "(1, 0)");
  EXPECT_EQ(wm.m_points[0].toString(), "(1.5, 1)");
  EXPECT_EQ(wm.m_points[1].toString(), "(0, 0)");
}

TEST(B2Collision, PolygonAndCircleRegions) {
  auto box = unitBox();
  B2CircleShape c(0.25);
  B2Manifold m;
  B2Collision::collidePolygonAndCircle(m, *box, at(0, 0), c, at(0.1, 0.2));  // centre inside
  ASSERT_EQ(m.m_pointCount, 1);
  EXPECT_EQ(m.m_localPlaneNormal.toString(), "(0, 1)");
  EXPECT_EQ(m.m_localPoint.toString(), "(0, 0.5)");
  B2Collision::collidePolygonAndCircle(m, *box, at(0, 0), c, at(0.65, 0.65));  // beyond a corner
  ASSERT_EQ(m.m_pointCount, 1);
  EXPECT_EQ(m.m_localPoint.toString(), "(0.5, 0.5)");
  EXPECT_NEAR(m.m_localPlaneNormal.x, std::sqrt(0.5), 1e-12);
  B2Collision::collidePolygonAndCircle(m, *box, at(0, 0), c, at(0.8, 0.8));  // corner too far
  EXPECT_EQ(m.m_pointCount, 0);
  B2Collision::collidePolygonAndCircle(m, *box, at(0, 0), c, at(0, 0.7));  // face region
  ASSERT_EQ(m.m_pointCount, 1);
  EXPECT_EQ(m.m_localPoint.toString(), "(0, 0.5)");
  EXPECT_EQ(m.m_points[0].m_localPoint.toString(), "(0, 0)");
}

TEST(B2Collision, NeverSetPolygonsTouchNothing) {
  auto empty = core::make<B2PolygonShape>();
  auto box = unitBox();
  B2CircleShape c(1.0);
  B2Manifold m;
  m.m_pointCount = 2;
  B2Collision::collidePolygons(m, *empty, at(0, 0), *box, at(0, 0));
  EXPECT_EQ(m.m_pointCount, 0);
  B2Collision::collidePolygonAndCircle(m, *empty, at(0, 0), c, at(0, 0));
  EXPECT_EQ(m.m_pointCount, 0);
}

TEST(B2Collision, ClipKeepsEndsOnTheLineWithoutInterpolating) {
  B2Collision::ClipVertices in, out;
  in[0].v.set(0, 0);
  in[0].id.set_key(1);
  in[1].v.set(2, 0);
  in[1].id.set_key(2);
  EXPECT_EQ(B2Collision::clipSegmentToLine(out, in, B2Vec2(1, 0), 0), 1);
  EXPECT_EQ(out[0].v.toString(), "(0, 0)");
  EXPECT_EQ(B2Collision::clipSegmentToLine(out, in, B2Vec2(1, 0), 1), 2);
  EXPECT_EQ(out[1].v.toString(), "(1, 0)");
  EXPECT_EQ(out[1].id.get_key(), 2u);  // the end that was clipped away
}

TEST(B2Collision, BoxOverlapCountsTouching) {
  const B2AABB a(B2Vec2(0, 0), B2Vec2(1, 1));
  EXPECT_TRUE(B2Collision::testOverlap(a, B2AABB(B2Vec2(1, 0), B2Vec2(2, 1))));
  EXPECT_FALSE(B2Collision::testOverlap(a, B2AABB(B2Vec2(1.0001, 0), B2Vec2(2, 1))));
}

TEST(B2WorldManifold, EmptyManifoldLeavesItAsItWas) {
  B2WorldManifold wm;
  wm.m_normal.set(3, 3);
  B2Manifold m;
  wm.initialize(m, at(0, 0), 1, at(0, 0), 1);
  EXPECT_EQ(wm.m_normal.toString(), "(3, 3)");
  m.m_pointCount = 9;  // beyond the array: read as 2
  m.m_type = B2Manifold::e_faceA;
  m.m_localPlaneNormal.set(0, 1);
  wm.initialize(m, at(0, 0), 0, at(0, 0), 0);
  EXPECT_EQ(wm.m_normal.toString(), "(0, 1)");
}

TEST(B2AABB, BoxOperations) {
  const B2AABB a(B2Vec2(0, 0), B2Vec2(2, 4));
  EXPECT_EQ(a.getCenter().toString(), "(1, 2)");
  EXPECT_EQ(a.getExtents().toString(), "(1, 2)");
  EXPECT_TRUE(a.contains(a));
  EXPECT_FALSE(B2AABB(B2Vec2(1, 0), B2Vec2(0, 1)).isValid());
  EXPECT_FALSE(B2AABB(B2Vec2(NAN, 0), B2Vec2(1, 1)).isValid());
  B2AABB u(B2Vec2(0, 0), B2Vec2(1, 1));
  u.combine(u, B2AABB(B2Vec2(-1, 2), B2Vec2(0.5, 3)));
  EXPECT_EQ(u.lowerBound.toString(), "(-1, 0)");
  EXPECT_EQ(u.upperBound.toString(), "(1, 3)");
  u.combine(u, B2AABB(B2Vec2(NAN, 0), B2Vec2(0, 0)));
  EXPECT_TRUE(std::isnan(u.lowerBound.x));

  const B2AABB unit(B2Vec2(0, 0), B2Vec2(1, 1));
  B2RayCastOutput out;
  ASSERT_TRUE(unit.rayCast(out, B2RayCastInput(B2Vec2(-1, 0.5), B2Vec2(3, 0.5))));
  EXPECT_EQ(out.fraction, 0.25);
  EXPECT_EQ(out.normal.toString(), "(-1, 0)");
  ASSERT_TRUE(unit.rayCast(out, B2RayCastInput(B2Vec2(3, 0.5), B2Vec2(-1, 0.5))));
  EXPECT_EQ(out.fraction, 0.5);
  EXPECT_EQ(out.normal.toString(), "(1, 0)");
  EXPECT_FALSE(unit.rayCast(out, B2RayCastInput(B2Vec2(-1, 2), B2Vec2(3, 2))));
}
