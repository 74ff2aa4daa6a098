// Distance proxies and queries, the shape overlap test, separation functions and time of impact.
#include <gtest/gtest.h>

#include <cmath>

#include "box2D/collision/B2Distance.h"
#include "box2D/collision/B2DistanceInput.h"
#include "box2D/collision/B2DistanceOutput.h"
#include "box2D/collision/B2DistanceProxy.h"
#include "box2D/collision/B2SeparationFunction.h"
#include "box2D/collision/B2SimplexCache.h"
#include "box2D/collision/B2TOIInput.h"
#include "box2D/collision/B2TimeOfImpact.h"
#include "box2D/collision/shapes/B2CircleShape.h"
#include "box2D/collision/shapes/B2EdgeShape.h"
#include "box2D/collision/shapes/B2PolygonShape.h"
#include "core/ThrownString.h"
#include "GeometrySupport.h"

using namespace box2D::collision;
using namespace box2D::collision::shapes;
using namespace box2D::common::math;

namespace {
using box2d_test::at;
using box2d_test::thrownBy;

// Checks distance queries, proxies, shape overlap and time of impact, mostly on layouts whose
// answers can be worked by hand. Query ties one distance call together: it fills two proxies from
// shapes, keeps both transforms, and points the input at these members, so a copied Query would
// still read the original's. run() passes the same cache and output each time, so a second run can
// start from what the first left. Output fields mean nothing before the first run. Time of impact
// tests need no Query, because their input holds its proxies and sweeps itself.
struct Query {
  B2DistanceProxy a, b;
  B2Transform xfA, xfB;
  B2DistanceInput input;
  B2SimplexCache cache;
  B2DistanceOutput output;
  Query(const B2Shape& sa, const B2Transform& ta, const B2Shape& sb, const B2Transform& tb, bool radii) : xfA(ta), xfB(tb) {
    a.set(sa);
    b.set(sb);
    input.proxyA = &a;
    input.proxyB = &b;
    input.transformA = &xfA;
    input.transformB = &xfB;
    input.useRadii = radii;
  }
  B2DistanceOutput& run() {
    B2Distance::distance(output, cache, input);
    return output;
  }
};
}  // namespace

// The centres are 3 across and 4 up, so 5 apart. With radii on, 5 - 1 - 0.5 = 3.5, and the points
// move along (0.6, 0.8): A's to (0.6, 0.8), B's to (3, 4) - 0.5 * (0.6, 0.8) = (2.7, 3.6).
TEST(B2Distance, SeparatedCirclesTakeOneStep) {
  auto c1 = core::make<B2CircleShape>(1.0), c2 = core::make<B2CircleShape>(0.5);
  // The counter is static and other tests raise it too, so only its growth over the two runs is
  // compared.
  const int32_t calls = B2Distance::b2_gjkCalls;
  Query q(*c1, at(0, 0), *c2, at(3, 4), false);
  EXPECT_EQ(q.run().distance, 5.0);
  EXPECT_EQ(q.output.iterations, 1);
  Query r(*c1, at(0, 0), *c2, at(3, 4), true);
  EXPECT_DOUBLE_EQ(r.run().distance, 3.5);
  EXPECT_NEAR(r.output.pointA.x, 0.6, 1e-15);
  EXPECT_NEAR(r.output.pointB.y, 4 - 0.4, 1e-15);
  EXPECT_EQ(B2Distance::b2_gjkCalls, calls + 2);
}

TEST(B2Distance, TouchingAndCoincidentShapesHaveZeroDistance) {
  auto c1 = core::make<B2CircleShape>(1.0), c2 = core::make<B2CircleShape>(1.0);
  // The radii add up to exactly the distance of 2, so both closest points meet at (1, 0).
  Query touching(*c1, at(0, 0), *c2, at(2, 0), true);
  EXPECT_EQ(touching.run().distance, 0.0);
  EXPECT_EQ(touching.output.pointA.toString(), "(1, 0)");
  EXPECT_EQ(touching.output.pointB.toString(), "(1, 0)");
  // Equal centres leave no direction to search along, and the query must still end, with 0 after
  // one iteration.
  Query same(*c1, at(1, 1), *c2, at(1, 1), false);
  EXPECT_EQ(same.run().distance, 0.0);
  EXPECT_EQ(same.output.iterations, 1);

  auto box1 = core::make<B2PolygonShape>(), box2 = core::make<B2PolygonShape>();
  box1->setAsBox(1, 1);
  box2->setAsBox(1, 1);
  Query overlap(*box1, at(0, 0), *box2, at(0.5, 0.3, 0.2), false);
  EXPECT_EQ(overlap.run().distance, 0.0);
  // Half widths of 1 put the facing sides at x = 1 and x = 4, hence 3.
  Query apart(*box1, at(0, 0), *box2, at(5, 0), false);
  EXPECT_NEAR(apart.run().distance, 3.0, 1e-12);
}

TEST(B2Distance, CacheIsUsedOnlyWhenAskedAndDroppedWhenItsMetricChanges) {
  auto box1 = core::make<B2PolygonShape>(), box2 = core::make<B2PolygonShape>();
  box1->setAsBox(1, 1);
  box2->setAsBox(1, 1);
  Query q(*box1, at(0, 0), *box2, at(3, 0.5, 0.1), false);
  // These values come from no earlier run, so a metric that is still 123 afterwards shows the
  // cache was left alone.
  q.cache.count = 2;
  q.cache.metric = 123;
  q.run();  // useCache false: the cache is neither read nor written
  EXPECT_EQ(q.cache.metric, 123.0);
  q.cache.useCache = true;
  // Empties the cache before it is first used, or the made-up count of 2 would be taken for a real
  // result. The next run fills it and the one after starts from it.
  q.cache.count = 0;
  const double d = q.run().distance;
  EXPECT_GT(q.cache.count, 0);
  q.run();
  EXPECT_EQ(q.output.distance, d);
  q.cache.metric *= 10;  // grown more than twice: dropped, same answer
  EXPECT_DOUBLE_EQ(q.run().distance, d);
  // A simplex in the plane has at most three vertices, so a count of 4 is refused.
  q.cache.count = 4;
  EXPECT_EQ(thrownBy([&] { q.run(); }), "Assertion Failed");
}

TEST(B2DistanceProxy, KindsSupportAndBadInput) {
  auto edge = core::make<B2EdgeShape>(B2Vec2(0, 0), B2Vec2(2, 0));
  B2DistanceProxy p;
  p.set(*edge);
  EXPECT_EQ(p.getVertexCount(), 2);
  // Compares addresses: the proxy hands out the edge's own vertex, not a copy.
  EXPECT_EQ(&p.getVertex(1), edge->m_v2);
  EXPECT_EQ(p.getSupport(B2Vec2(0, 1)), 0.0);  // a tie keeps the lower index
  EXPECT_EQ(thrownBy([&] { p.getVertex(-1); }), "Assertion Failed");
  EXPECT_EQ(thrownBy([&] { p.getVertex(2); }), "Assertion Failed");

  auto circle = core::make<B2CircleShape>(1.0);
  // set() goes by m_type, so it treats the circle as a polygon and the cast fails. The 7 below
  // matches no kind and ends in the assertion instead.
  circle->m_type = B2Shape::e_polygonShape;  // a kind that disagrees with the class
  EXPECT_EQ(thrownBy([&] { p.set(*circle); }), "Invalid Cast");
  circle->m_type = 7;
  EXPECT_EQ(thrownBy([&] { p.set(*circle); }), "Assertion Failed");
  EXPECT_EQ(p.getVertexCount(), 2);  // unchanged by the failures

  auto poly = core::make<B2PolygonShape>();
  poly->setAsBox(1, 1);
  p.set(*poly);
  // Gives the shape five vertices while the proxy, not set again, still counts the box's four.
  poly->setAsVector(std::vector<B2Vec2>{B2Vec2(0, 0), B2Vec2(1, 0), B2Vec2(1, 1), B2Vec2(0, 1), B2Vec2(-1, 0.5)}, 0);
  EXPECT_EQ(p.getVertex(3).toString(), "(0, 1)");  // the list is re-read, not a stale element
  p.m_count = 50;  // beyond the list: assertion, not a read past it
  EXPECT_EQ(thrownBy([&] { p.getVertex(20); }), "Assertion Failed");
  // Vertex 4 at x = -1 reaches furthest to the left, and the search must find it although m_count
  // says 50 and the list holds five.
  EXPECT_EQ(p.getSupport(B2Vec2(-1, 0)), 4.0);
}

TEST(B2Shape, TestOverlapUsesSkinsAndIndependentCalls) {
  auto c1 = core::make<B2CircleShape>(1.0), c2 = core::make<B2CircleShape>(1.0);
  // The skins just touch at 2.0, which counts as overlap; at 2.1 a gap of 0.1 is left.
  EXPECT_TRUE(B2Shape::testOverlap(*c1, at(0, 0), *c2, at(2.0, 0)));
  EXPECT_FALSE(B2Shape::testOverlap(*c1, at(0, 0), *c2, at(2.1, 0)));
  auto box = core::make<B2PolygonShape>();
  box->setAsBox(1, 1);
  EXPECT_TRUE(B2Shape::testOverlap(*box, at(0, 0), *c1, at(1.5, 0)));
  // Repeats the earlier miss after a box was tested, so anything kept from that call would show.
  EXPECT_FALSE(B2Shape::testOverlap(*c1, at(0, 0), *c2, at(2.1, 0)));
  // The scratch proxies let go of their shapes after each call.
  EXPECT_EQ(c1->refCount(), 1);
  EXPECT_EQ(box->refCount(), 1);
}

TEST(B2SeparationFunction, InitializeNeedsOneOrTwoCachedVertices) {
  B2SeparationFunction f;
  B2DistanceProxy a, b;
  B2SimplexCache cache;
  const B2Transform xf;
  cache.count = 0;
  EXPECT_EQ(thrownBy([&] { f.initialize(cache, a, xf, b, xf); }), "Assertion Failed");
  // Three cached vertices mean the shapes overlap, which leaves no axis to separate them along.
  cache.count = 3;
  EXPECT_EQ(thrownBy([&] { f.initialize(cache, a, xf, b, xf); }), "Assertion Failed");
}

namespace {
// Two circle proxies of radius 0.01 moving through each other along x.
B2TOIInput crossing(double startGap) {
  // Static, so the shape outlives the call and the returned proxies can go on using it.
  static auto circle = core::make<B2CircleShape>(0.01);
  B2TOIInput in;
  in.proxyA.set(*circle);
  in.proxyB.set(*circle);
  in.sweepA.c0.set(0, 0);
  in.sweepA.c.set(0, 0);
  // B runs from startGap to -1 while A stays at the origin, so the centres meet at alpha =
  // startGap / (startGap + 1), a third of the way for 0.5.
  in.sweepB.c0.set(startGap, 0);
  in.sweepB.c.set(-1, 0);
  in.tolerance = 0.005;
  return in;
}
}  // namespace

TEST(B2TimeOfImpact, StopsAtTheTargetSeparation) {
  struct Case {
    double start, target;
  };
  // The radii sum to 0.02. From 0.5 the target is 0.02 - 0.005 = 0.015; from 0.01, already inside
  // the skins, it is 0.01 - 0.005 = 0.005. From 0.004 that subtraction would go below zero, so a
  // small positive gap of 0.0004 is expected.
  for (const Case& c : {Case{0.5, 0.015}, {0.01, 0.005}, {0.004, 0.0004}}) {
    const B2TOIInput in = crossing(c.start);
    const int32_t calls = B2TimeOfImpact::b2_toiCalls;
    const double alpha = B2TimeOfImpact::timeOfImpact(in);
    EXPECT_LT(alpha, 1.0) << c.start;
    B2Transform xfB;
    in.sweepB.getTransform(xfB, alpha);
    // A rests at the origin, so B's x is the separation itself.
    EXPECT_NEAR(xfB.position.x, c.target, 0.025 * 0.005) << c.start;
    EXPECT_EQ(B2TimeOfImpact::b2_toiCalls, calls + 1);
  }
}

TEST(B2TimeOfImpact, NoImpactToActOnGivesOne) {
  B2TOIInput touching = crossing(0.0);  // cores coincide at alpha 0
  EXPECT_EQ(B2TimeOfImpact::timeOfImpact(touching), 1.0);
  B2TOIInput apart = crossing(0.5);
  apart.sweepB.c.set(0.4, 0);  // still apart at the end
  EXPECT_EQ(B2TimeOfImpact::timeOfImpact(apart), 1.0);
  B2TOIInput close = crossing(0.021);  // within target + tolerance / 2 at the start
  // A gap of 0.021 less a target of 0.015 is 0.006, under half the tolerance, 0.01.
  close.tolerance = 0.02;
  EXPECT_EQ(B2TimeOfImpact::timeOfImpact(close), 1.0);

  B2TOIInput bad = crossing(0.5);
  // A's sweep still starts at 0, and both must start at the same time. Below they agree on 1.0,
  // but that leaves no time to sweep.
  bad.sweepB.t0 = 0.5;
  EXPECT_EQ(thrownBy([&] { B2TimeOfImpact::timeOfImpact(bad); }), "Assertion Failed");
  bad.sweepA.t0 = 1.0;
  bad.sweepB.t0 = 1.0;
  EXPECT_EQ(thrownBy([&] { B2TimeOfImpact::timeOfImpact(bad); }), "Assertion Failed");
}

TEST(B2TimeOfImpact, BoxesMovingTogetherStopBeforeTouching) {
  auto box = core::make<B2PolygonShape>();
  box->setAsBox(0.5, 0.5);
  B2TOIInput in;
  in.proxyA.set(*box);
  in.proxyB.set(*box);
  in.sweepA.c0.set(0, 0);
  in.sweepA.c.set(0, 0);
  in.sweepB.c0.set(3, 0.2);
  in.sweepB.c.set(-3, 0.2);
  // B also turns while it moves, so a corner can lead and the gap does not shrink evenly.
  in.sweepB.a = 0.3;
  in.tolerance = 0.005;
  const double alpha = B2TimeOfImpact::timeOfImpact(in);
  ASSERT_LT(alpha, 1.0);
  B2Transform xfA, xfB;
  in.sweepA.getTransform(xfA, alpha);
  in.sweepB.getTransform(xfB, alpha);
  // Measures the gap afresh at the poses for alpha, with an empty cache, so the result does not
  // rest on the solver's own figures.
  B2DistanceInput din;
  din.proxyA = &in.proxyA;
  din.proxyB = &in.proxyB;
  din.transformA = &xfA;
  din.transformB = &xfB;
  B2SimplexCache cache;
  B2DistanceOutput out;
  B2Distance::distance(out, cache, din);
  EXPECT_GT(out.distance, 0.0);
  EXPECT_LT(out.distance, 0.01 + 0.005);
}
