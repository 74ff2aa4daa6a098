// Circle, polygon and edge shapes: point, ray, box, mass and buoyancy queries, builders.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "box2D/collision/B2AABB.h"
#include "box2D/collision/B2OBB.h"
#include "box2D/collision/B2RayCastInput.h"
#include "box2D/collision/B2RayCastOutput.h"
#include "box2D/collision/shapes/B2CircleShape.h"
#include "box2D/collision/shapes/B2EdgeShape.h"
#include "box2D/collision/shapes/B2MassData.h"
#include "box2D/collision/shapes/B2PolygonShape.h"
#include "box2D/common/math/B2Math.h"
#include "core/ThrownString.h"
#include "GeometrySupport.h"

using namespace box2D::collision;
using namespace box2D::collision::shapes;
using namespace box2D::common::math;

namespace {
using box2d_test::str;
using box2d_test::kPi;
using box2d_test::thrownBy;
// The default transform neither moves nor turns a shape, so shape coordinates double as world
// coordinates wherever it is passed.
const B2Transform kIdentity;
}  // namespace

TEST(B2Shape, BaseShapeGivesNeutralAnswers) {
  auto s = core::make<B2Shape>();
  EXPECT_EQ(s->getType(), -1);
  EXPECT_EQ(s->m_radius, 0.005);
  EXPECT_FALSE(s->copy());
  B2RayCastOutput out;
  EXPECT_FALSE(s->rayCast(out, B2RayCastInput(B2Vec2(0, 0), B2Vec2(1, 0)), kIdentity));
  B2Vec2 c(7, 7);
  // The base shape reports nothing submerged and leaves the caller's centroid alone, so c must
  // still read 7 afterwards.
  EXPECT_EQ(s->computeSubmergedArea(B2Vec2(0, 1), 0, kIdentity, c), 0.0);
  EXPECT_EQ(c.x, 7.0);
}

TEST(B2CircleShape, CopySetAndPointTest) {
  auto circle = core::make<B2CircleShape>(2.0);
  circle->m_p.set(1, 1);
  auto copy = core::cast<B2CircleShape>(circle->copy());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->m_radius, 2.0);
  EXPECT_EQ(str(copy->m_p), "(1, 1)");
  EXPECT_NE(&copy->m_p, &circle->m_p);
  auto box = core::make<B2PolygonShape>();
  box->setAsBox(1, 1);
  // The radius falls from 2 to the polygon's 0.005, while the centre (1, 1) stays because a
  // polygon has no m_p to give.
  copy->set(*box);  // only the radius from another kind
  EXPECT_EQ(copy->m_radius, 0.005);
  EXPECT_EQ(str(copy->m_p), "(1, 1)");
  EXPECT_TRUE(circle->testPoint(kIdentity, B2Vec2(3, 1)));  // exactly on the circle
  EXPECT_FALSE(circle->testPoint(kIdentity, B2Vec2(3.001, 1)));
}

TEST(B2CircleShape, RayCastEntersFromOutsideOnly) {
  B2CircleShape circle(1.0);
  B2RayCastOutput out;
  ASSERT_TRUE(circle.rayCast(out, B2RayCastInput(B2Vec2(-3, 0), B2Vec2(3, 0)), kIdentity));
  // The ray is 6 long and meets the circle at x = -1 after 2 units, so the fraction is 2 / 6.
  EXPECT_NEAR(out.fraction, 1.0 / 3.0, 1e-15);
  EXPECT_EQ(str(out.normal), "(-1, 0)");
  // 42 is a marker no hit could produce, so a miss that wrote to the output would show up in the
  // check below.
  out.fraction = 42;
  EXPECT_FALSE(circle.rayCast(out, B2RayCastInput(B2Vec2(0, 0), B2Vec2(3, 0)), kIdentity));  // starts inside
  // The third argument limits how far along the ray a hit may lie: contact comes at 1/3, past the
  // limit of 0.3.
  EXPECT_FALSE(circle.rayCast(out, B2RayCastInput(B2Vec2(-3, 0), B2Vec2(3, 0), 0.3), kIdentity));
  // Squaring a length of 1e-200 underflows to zero in a double, so this ray must end as a miss and
  // not as a division by zero.
  EXPECT_FALSE(circle.rayCast(out, B2RayCastInput(B2Vec2(-3, 0), B2Vec2(-3, 1e-200)), kIdentity));
  EXPECT_EQ(out.fraction, 42.0);  // untouched by misses
  // The ray grazes the circle at (0, 1), 2 units along its length of 4. A single touching point
  // counts as a hit.
  ASSERT_TRUE(circle.rayCast(out, B2RayCastInput(B2Vec2(-2, 1), B2Vec2(2, 1)), kIdentity));  // tangent
  EXPECT_EQ(out.fraction, 0.5);
}

TEST(B2CircleShape, MassAndSubmergedArea) {
  B2CircleShape circle(1.0);
  B2MassData md;
  circle.computeMass(md, 1);
  EXPECT_DOUBLE_EQ(md.mass, kPi);
  EXPECT_DOUBLE_EQ(md.I, kPi / 2);
  circle.m_p.set(3, 4);
  circle.computeMass(md, 1);
  // The inertia is taken about the shape's origin, not the circle's centre: mass * (r * r / 2 +
  // distance squared) = pi * (0.5 + 25).
  EXPECT_DOUBLE_EQ(md.I, 25.5 * kPi);
  EXPECT_EQ(str(md.center), "(3, 4)");

  B2CircleShape c(2.0);
  B2Vec2 centroid(9, 9);
  // The surface is the line where dot(normal, point) equals the offset, and the side below it is
  // wet. At -5 it lies under the circle, which reaches down to y = -2, so the area is 0 and the
  // centroid keeps its 9.
  EXPECT_EQ(c.computeSubmergedArea(B2Vec2(0, 1), -5, kIdentity, centroid), 0.0);  // above the surface
  EXPECT_EQ(centroid.x, 9.0);
  EXPECT_DOUBLE_EQ(c.computeSubmergedArea(B2Vec2(0, 1), 5, kIdentity, centroid), 4 * kPi);
  EXPECT_EQ(str(centroid), "(0, 0)");
  EXPECT_DOUBLE_EQ(c.computeSubmergedArea(B2Vec2(0, 1), 0, kIdentity, centroid), 2 * kPi);
  // With the surface through the centre the lower half disc is wet. Its centroid lies 4r / (3 pi)
  // below the centre, with r = 2 here.
  EXPECT_NEAR(centroid.y, -4 * 2 / (3 * kPi), 1e-12);
}

TEST(B2PolygonShape, BoxVerticesMassAndReusedArrays) {
  auto box = core::make<B2PolygonShape>();
  box->setAsBox(1, 2);
  // Vertices run counter-clockwise from the lower left corner, and normal i belongs to the edge
  // from vertex i to the next one. setAsBox takes half sizes, so this box is 2 wide and 4 high.
  const char* vs[] = {"(-1, -2)", "(1, -2)", "(1, 2)", "(-1, 2)"};
  const char* ns[] = {"(0, -1)", "(1, 0)", "(0, 1)", "(-1, 0)"};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(box->getVertices()[i].toString(), vs[i]);
    EXPECT_EQ(box->getNormals()[i].toString(), ns[i]);
  }
  B2MassData md;
  box->computeMass(md, 1);
  EXPECT_EQ(md.mass, 8.0);
  EXPECT_EQ(str(md.center), "(0, 0)");
  // Mass * (width squared + height squared) / 12 = 8 * (4 + 16) / 12.
  EXPECT_NEAR(md.I, 40.0 / 3.0, 1e-12);
  box->setAsEdge(B2Vec2(0, 0), B2Vec2(2, 0));
  EXPECT_EQ(box->getVertexCount(), 2);
  // Going from four vertices to two lowers the count but does not shrink the array, so loops must
  // stop at getVertexCount() and not at the array's size.
  EXPECT_EQ(box->getVertices().size(), 4u);
}

TEST(B2PolygonShape, SegmentsAndCollinearListsGetFiniteCentroidsAndZeroMass) {
  const std::vector<B2Vec2> two{B2Vec2(0, 0), B2Vec2(2, 2)};
  // A count of 0 means the whole list.
  auto seg = B2PolygonShape::asArray(two, 0);
  EXPECT_EQ(str(seg->m_centroid), "(1, 1)");
  const std::vector<B2Vec2> line{B2Vec2(0, 0), B2Vec2(1, 0), B2Vec2(3, 0)};
  auto collinear = B2PolygonShape::asVector(line, 0);
  EXPECT_TRUE(collinear->m_centroid.isValid());
  B2MassData md;
  collinear->computeMass(md, 1);
  EXPECT_EQ(md.mass, 0.0);
  EXPECT_EQ(md.I, 0.0);
  EXPECT_TRUE(md.center.isValid());
  // Collinear points enclose no area, so an area-weighted centroid would divide by zero. The
  // centre is the plain mean of the points instead: (0 + 1 + 3) / 3.
  EXPECT_NEAR(md.center.x, 4.0 / 3.0, 1e-15);
  seg->computeMass(md, 1);
  EXPECT_EQ(str(md.center), "(1, 1)");
  EXPECT_EQ(B2PolygonShape::computeCentroid({}, 0).toString(), "(0, 0)");
}

TEST(B2PolygonShape, BuildersRejectBadListsAndLeaveThePolygonUnchanged) {
  auto poly = core::make<B2PolygonShape>();
  poly->setAsBox(1, 1);
  const std::vector<B2Vec2> three{B2Vec2(0, 0), B2Vec2(1, 0), B2Vec2(0, 1)};
  const std::vector<B2Vec2> repeated{B2Vec2(0, 0), B2Vec2(0, 0), B2Vec2(0, 1)};
  EXPECT_EQ(thrownBy([&] { poly->setAsVector(three, 1); }), "Assertion Failed");
  EXPECT_EQ(thrownBy([&] { poly->setAsVector(three, 4); }), "Assertion Failed");  // beyond the list
  EXPECT_EQ(thrownBy([&] { poly->setAsVector(three, -2); }), "Assertion Failed");
  // The first two points coincide, which gives an edge of zero length and so no direction for its
  // normal.
  EXPECT_EQ(thrownBy([&] { poly->setAsVector(repeated, 0); }), "Assertion Failed");
  EXPECT_EQ(thrownBy([&] { B2PolygonShape::computeCentroid(three, 4); }), "Assertion Failed");
  B2OBB obb;
  EXPECT_EQ(thrownBy([&] { B2PolygonShape::computeOBB(obb, three, 5); }), "Assertion Failed");
  // The box set at the start must survive each rejected call, so a list has to be checked before
  // anything is written.
  EXPECT_EQ(poly->getVertexCount(), 4);
  EXPECT_EQ(str(poly->getVertices()[2]), "(1, 1)");
  poly->setAsVector(three, 0);
  EXPECT_EQ(poly->getVertexCount(), 3);
  poly->setAsVector(poly->getVertices(), 3);  // its own list: read before the arrays change
  EXPECT_EQ(str(poly->getVertices()[1]), "(1, 0)");
}

TEST(B2PolygonShape, NeverSetPolygonAndWrittenCounts) {
  auto poly = core::make<B2PolygonShape>();
  B2AABB box;
  B2Transform xf(B2Vec2(3, 4), B2Mat22::fromAngle(0));
  poly->computeAABB(box, xf);
  // With no vertices the bounds shrink to the transform's position (3, 4), widened by the polygon
  // radius of 0.005 on each side.
  EXPECT_EQ(str(box.lowerBound), "(2.995, 3.995)");
  EXPECT_EQ(str(box.upperBound), "(3.005, 4.005)");
  EXPECT_EQ(poly->getSupport(B2Vec2(1, 0)), 0);
  EXPECT_EQ(poly->getSupportVertex(B2Vec2(1, 0)).toString(), "(0, 0)");
  // A point is rejected by an edge it lies outside of. With no edges nothing rejects it, so an
  // empty polygon contains even (5, 5), yet the overlap test below still says no.
  EXPECT_TRUE(poly->testPoint(kIdentity, B2Vec2(5, 5)));
  auto circle = core::make<B2CircleShape>(10.0);
  EXPECT_FALSE(B2Shape::testOverlap(*poly, kIdentity, *circle, kIdentity));
  poly->setAsBox(1, 1);
  poly->m_vertexCount = 100;  // more than the arrays hold: read as 4
  EXPECT_EQ(poly->count(), 4);
  poly->m_vertexCount = -3;
  EXPECT_EQ(poly->count(), 0);
}

TEST(B2PolygonShape, PointRayAndSupportQueries) {
  auto box = core::make<B2PolygonShape>();
  box->setAsBox(1, 1);
  EXPECT_TRUE(box->testPoint(kIdentity, B2Vec2(1, 0)));  // on an edge
  EXPECT_FALSE(box->testPoint(kIdentity, B2Vec2(1.01, 0)));
  B2RayCastOutput out;
  // In the turned box's own frame the ray comes down from (0, 3) and hits the top edge, whose
  // normal (0, 1) must be turned back to (-1, 0). The cosine of pi / 2 is not exactly zero in a
  // double, hence the tolerances.
  B2Transform turned(B2Vec2(0, 0), B2Mat22::fromAngle(kPi / 2));
  ASSERT_TRUE(box->rayCast(out, B2RayCastInput(B2Vec2(-3, 0), B2Vec2(3, 0)), turned));
  EXPECT_NEAR(out.fraction, 1.0 / 3.0, 1e-15);
  EXPECT_NEAR(out.normal.x, -1, 1e-15);
  EXPECT_NEAR(out.normal.y, 0, 1e-15);
  out.fraction = 42;
  EXPECT_FALSE(box->rayCast(out, B2RayCastInput(B2Vec2(0, 0), B2Vec2(3, 0)), kIdentity));  // from inside
  EXPECT_FALSE(box->rayCast(out, B2RayCastInput(B2Vec2(-3, 2), B2Vec2(3, 2)), kIdentity));  // parallel, outside
  EXPECT_EQ(out.fraction, 42.0);
  EXPECT_EQ(box->getSupport(B2Vec2(1, 0)), 1);  // vertices 1 and 2 tie: the lower index
  EXPECT_EQ(box->getSupportVertex(B2Vec2(-1, -1)).toString(), "(-1, -1)");
}

TEST(B2PolygonShape, SubmergedAreaOfAUnitBox) {
  auto box = core::make<B2PolygonShape>();
  box->setAsBox(0.5, 0.5);
  struct Case {
    double offset, area, cy;
  };
  // Offset 0 wets the lower half, with its centroid at -0.25. Offset 1 covers the box, and offset
  // -1 leaves it dry with the centroid still at 99.
  for (const Case& c : {Case{0, 0.5, -0.25}, {1, 1, 0}, {-1, 0, 99}}) {
    B2Vec2 centroid(99, 99);
    EXPECT_NEAR(box->computeSubmergedArea(B2Vec2(0, 1), c.offset, kIdentity, centroid), c.area, 1e-12) << c.offset;
    EXPECT_NEAR(centroid.y, c.cy, 1e-12) << c.offset;
    // A dry box leaves x at 99 too, so x is checked just for the wet cases.
    if (c.area > 0) {
      EXPECT_NEAR(centroid.x, 0, 1e-12);
    }
  }
}

TEST(B2PolygonShape, OrientedBoxAndBoundingBoxes) {
  B2Vec2 centre(2, 0);
  auto box = B2PolygonShape::asOrientedBox(1, 0.5, centre, kPi / 2);
  centre.x = 50;  // the polygon keeps its own centroid
  EXPECT_EQ(str(box->m_centroid), "(2, 0)");
  B2AABB aabb;
  box->computeAABB(aabb, kIdentity);
  // The quarter turn swaps the half sizes to 0.5 across and 1 up, so x starts at 2 - 0.5 and y
  // ends at 1. The polygon radius is then added outside.
  EXPECT_NEAR(aabb.lowerBound.x, 1.5 - 0.005, 1e-12);
  EXPECT_NEAR(aabb.upperBound.y, 1 + 0.005, 1e-12);
  const std::vector<B2Vec2> rect{B2Vec2(-1, -0.5), B2Vec2(1, -0.5), B2Vec2(1, 0.5), B2Vec2(-1, 0.5)};
  B2OBB obb;
  B2PolygonShape::computeOBB(obb, rect, 4);
  EXPECT_EQ(str(obb.R.col1), "(1, 0)");
  EXPECT_EQ(str(obb.R.col2), "(0, 1)");
  EXPECT_EQ(str(obb.center), "(0, 0)");
  EXPECT_EQ(str(obb.extents), "(1, 0.5)");
}

TEST(B2EdgeShape, DerivedVectorsOneSidedRayAndBox) {
  auto edge = core::make<B2EdgeShape>(B2Vec2(0, 0), B2Vec2(2, 0));
  EXPECT_EQ(edge->getLength(), 2.0);
  EXPECT_EQ(str(edge->getDirectionVector()), "(1, 0)");
  EXPECT_EQ(str(edge->getNormalVector()), "(0, -1)");
  // The core vertices are drawn in by 0.04 from each end and moved 0.04 against the normal: (0, 0)
  // + 0.04 * (1, 0) - 0.04 * (0, -1).
  EXPECT_EQ(str(edge->getCoreVertex1()), "(0.04, 0.04)");
  EXPECT_EQ(str(edge->getCoreVertex2()), "(1.96, 0.04)");
  EXPECT_EQ(str(edge->getCorner1Vector()), "(0, -1)");
  EXPECT_EQ(str(edge->getCorner2Vector()), "(0, 1)");
  EXPECT_FALSE(edge->corner1IsConvex() || edge->corner2IsConvex());
  // An edge has no inside, so even a point lying on it is not contained.
  EXPECT_FALSE(edge->testPoint(kIdentity, B2Vec2(1, 0)));

  B2RayCastOutput out;
  // An edge stops rays that travel against its normal (0, -1). This one goes up and hits halfway;
  // the misses below come from behind, pass beyond the end at x = 2, and run along the edge.
  ASSERT_TRUE(edge->rayCast(out, B2RayCastInput(B2Vec2(1, -1), B2Vec2(1, 1)), kIdentity));
  EXPECT_EQ(out.fraction, 0.5);
  EXPECT_EQ(str(out.normal), "(0, -1)");
  EXPECT_FALSE(edge->rayCast(out, B2RayCastInput(B2Vec2(1, 1), B2Vec2(1, -1)), kIdentity));
  EXPECT_FALSE(edge->rayCast(out, B2RayCastInput(B2Vec2(3, -1), B2Vec2(3, 1)), kIdentity));
  EXPECT_FALSE(edge->rayCast(out, B2RayCastInput(B2Vec2(-1, 0), B2Vec2(3, 0)), kIdentity));

  B2AABB box;
  edge->computeAABB(box, kIdentity);
  // Unlike a polygon's bounds, these are not widened by a radius.
  EXPECT_EQ(str(box.lowerBound), "(0, 0)");
  EXPECT_EQ(str(box.upperBound), "(2, 0)");
  B2MassData md;
  edge->computeMass(md, 3);
  EXPECT_EQ(md.mass, 0.0);
  EXPECT_EQ(str(md.center), "(0, 0)");
  B2Vec2 c(5, 5);
  EXPECT_EQ(edge->computeSubmergedArea(B2Vec2(0, 1), -1, kIdentity, c), 0.0);
  EXPECT_EQ(c.x, 5.0);
}

TEST(B2EdgeShape, CopySharesEndPointsWhichOutliveTheOriginal) {
  auto edge = core::make<B2EdgeShape>(B2Vec2(0, 0), B2Vec2(2, 0));
  edge->m_v0.set(-1, 0);
  edge->m_hasVertex0 = true;
  edge->m_hasVertex3 = true;
  // Linking the edge to itself gives the copy a neighbour it could inherit. A copy takes m_v0 and
  // the vertex flags but must start with no next edge.
  edge->setNextEdge(edge, B2Vec2(9, 9), B2Vec2(1, 1), true);
  auto copy = core::cast<B2EdgeShape>(edge->copy());
  edge->setNextEdge(nullptr, B2Vec2(9, 9), B2Vec2(1, 1), true);  // unlink the self-reference
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->m_v1, edge->m_v1);
  EXPECT_EQ(str(copy->m_v0), "(-1, 0)");
  EXPECT_TRUE(copy->m_hasVertex0 && copy->m_hasVertex3);
  EXPECT_FALSE(copy->getNextEdge());
  EXPECT_EQ(str(copy->getCoreVertex2()), "(1.96, 0.04)");
  edge = nullptr;  // the points live on with the copy
  EXPECT_EQ(str(copy->getVertex2()), "(2, 0)");
}
