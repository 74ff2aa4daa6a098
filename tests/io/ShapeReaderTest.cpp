// The shape reader: circle centres, polygon windings, wireframe chains,
// extents and the shapes the physics would refuse.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "box2D/collision/shapes/B2EdgeShape.h"
#include "box2D/collision/shapes/B2PolygonShape.h"
#include "core/Array.h"
#include "core/Maps.h"
#include "core/Trace.h"
#include "io/ShapeReader.h"

using com::tessary::io::ShapeReader;
using box2D::collision::shapes::B2EdgeShape;
using box2D::collision::shapes::B2PolygonShape;
using Vec = ShapeReader::Vec;
using Point = ShapeReader::Point;
// The engine's physics scale: ten pixels a physics unit.
constexpr double kScale = 10;

namespace {

// Compares in order, so the same polygon started from another vertex doesn't match. A wrong size
// ends only this helper, not the test that called it; it keeps the loop from reading past the
// shorter list.
void expectVertices(const std::vector<Vec>& got, const std::vector<std::pair<double, double>>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_DOUBLE_EQ(got[i].x, want[i].first) << i;
    EXPECT_DOUBLE_EQ(got[i].y, want[i].second) << i;
  }
}

// The position given is the corner of the circle's bounding box, so the centre is position plus
// radius, less half the frame, divided by the scale. The second circle gives (4 + 8 - 16) / 10 =
// -0.4 across and (0 + 8 - 8) / 10 = 0 down.
TEST(ShapeReader, CircleCentresAreMeasuredFromTheFrameCentre) {
  auto a = ShapeReader::createCircle(8, 0, 0, 16, 16, kScale);
  EXPECT_DOUBLE_EQ(a->getRadius(), 0.8);
  EXPECT_DOUBLE_EQ(a->getLocalPosition().x, 0);
  EXPECT_DOUBLE_EQ(a->getLocalPosition().y, 0);
  auto b = ShapeReader::createCircle(8, 4, 0, 32, 16, kScale);
  EXPECT_DOUBLE_EQ(b->getLocalPosition().x, -0.4);
  EXPECT_DOUBLE_EQ(b->getLocalPosition().y, 0);
}

// The first rectangle already has the winding the physics wants; the second lists the same corners
// the other way round. Each is checked twice, first through the winding function alone and then
// through the whole conversion from pixels, where (0, 0) in a 20 by 10 frame becomes (-1, -0.5).
TEST(ShapeReader, RectanglesKeepOrReverseTheirWinding) {
  struct Case {
    std::vector<Point> points;
    std::vector<std::pair<double, double>> converted;
    bool kept;
    std::vector<std::pair<double, double>> result;
  };
  const Case cases[] = {
      {{{0, 0}, {20, 0}, {20, 10}, {0, 10}},
       {{-1, -0.5}, {1, -0.5}, {1, 0.5}, {-1, 0.5}},
       true,
       {{-1, -0.5}, {1, -0.5}, {1, 0.5}, {-1, 0.5}}},
      {{{0, 0}, {0, 10}, {20, 10}, {20, 0}},
       {{-1, -0.5}, {-1, 0.5}, {1, 0.5}, {1, -0.5}},
       false,
       {{1, -0.5}, {1, 0.5}, {-1, 0.5}, {-1, -0.5}}},
  };
  for (const Case& c : cases) {
    std::vector<Vec> v;
    for (const auto& [x, y] : c.converted) v.emplace_back(x, y);
    // Returns whether the order was kept and otherwise reverses the vector in place, so the
    // vertices are compared after the call. The whole list is turned round, which makes the last
    // vertex the first.
    EXPECT_EQ(ShapeReader::EnsureCorrectVertexDirection(v), c.kept);
    expectVertices(v, c.result);
    core::Dynamic shape = ShapeReader::createPolygon("ZrfPolygon", c.points, 20, 10, kScale);
    auto* poly = shape.as<B2PolygonShape>();
    ASSERT_TRUE(poly);
    // Copies four vertices only, so whatever the shape may store after them has no part in the
    // size check.
    expectVertices(std::vector<Vec>(poly->getVertices().begin(), poly->getVertices().begin() + 4), c.result);
  }
  // Points on one line enclose no area and so have no winding; they count as correct and keep
  // their order.
  std::vector<Vec> line = {Vec(0, 0), Vec(1, 1), Vec(2, 2)};
  EXPECT_TRUE(ShapeReader::EnsureCorrectVertexDirection(line));
  expectVertices(line, {{0, 0}, {1, 1}, {2, 2}});
}

// Both polygon type names lead to the same conversion, vertex for vertex. A name that isn't a
// polygon kind gives null even though the points would make a good square.
TEST(ShapeReader, TypeNamesChooseTheShape) {
  const std::vector<Point> square = {{0, 0}, {31, 0}, {31, 31}, {0, 31}};
  core::Dynamic first = ShapeReader::createPolygon("ZrfPolygon", square, 31, 31, kScale);
  core::Dynamic second = ShapeReader::createPolygon("ZrfPolyRegion", square, 31, 31, kScale);
  auto* a = first.as<B2PolygonShape>();
  auto* b = second.as<B2PolygonShape>();
  ASSERT_TRUE(a && b);
  // An odd width offsets by the truncated half: -15.
  EXPECT_DOUBLE_EQ(a->getVertices()[0].x, -1.5);
  for (int i = 0; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(a->getVertices()[i].x, b->getVertices()[i].x);
    EXPECT_DOUBLE_EQ(a->getVertices()[i].y, b->getVertices()[i].y);
  }
  EXPECT_TRUE(ShapeReader::createPolygon("ZrfCircle", square, 0, 0, kScale).isNull());
  EXPECT_TRUE(ShapeReader::createPolygon("", square, 0, 0, kScale).isNull());
}

// The result is a map: 0 holds the edges, 1 the width and 2 the height. Four points give four
// edges, the last running from point 3 back to point 0. Each edge also carries the point before
// its start and the point after its end, with the indexes wrapping round. The frame size of 0
// leaves the points unshifted, only divided by 10.
TEST(ShapeReader, WireframesAreClosedChainsWithGhostVertices) {
  core::Dynamic result = ShapeReader::createPolygon("ZrfWireframe", {{0, 0}, {100, 0}, {100, 50}, {-20, 50}}, 0, 0, kScale);
  auto* map = result.as<core::IntMap>();
  ASSERT_TRUE(map);
  auto* edges = map->get(0).as<core::Array>();
  ASSERT_TRUE(edges);
  ASSERT_EQ(edges->size(), 4u);
  auto* first = (*edges)[0].as<B2EdgeShape>();
  auto* last = (*edges)[3].as<B2EdgeShape>();
  ASSERT_TRUE(first && last);
  EXPECT_DOUBLE_EQ(first->m_v0.x, -2);  // point 3
  EXPECT_DOUBLE_EQ(first->m_v3.x, 10);  // point 2
  EXPECT_DOUBLE_EQ(first->m_v3.y, 5);
  EXPECT_TRUE(first->m_hasVertex0 && first->m_hasVertex3);
  // The last edge starts at point 3, so the vertex before it is point 2, at 100 / 10.
  EXPECT_DOUBLE_EQ(last->m_v0.x, 10);
  // Extents start from 0 and 10000000: the max is 10, the min -2.
  EXPECT_DOUBLE_EQ(map->get(1).toFloat(), 12);
  EXPECT_DOUBLE_EQ(map->get(2).toFloat(), 5);
}

// The maximum starts at 0 and the minimum at 10000000. With no points the difference is -10000000.
// With x at -5 and -3 the maximum never rises above 0, so the width is 0 - (-5) = 5 and not the 2
// between the points.
TEST(ShapeReader, ExtentsOfNothingAndOfNegativePoints) {
  EXPECT_DOUBLE_EQ(ShapeReader::getWidth({}), -10000000);
  EXPECT_DOUBLE_EQ(ShapeReader::getHeight({}), -10000000);
  EXPECT_DOUBLE_EQ(ShapeReader::getWidth({Vec(-5, 0), Vec(-3, 0)}), 5);
}

TEST(ShapeReader, ShapesThePhysicsWouldRefuseAreSkippedWithATrace) {
  std::vector<std::string> traces;
  core::setTraceSink([&](const std::string& t, const core::TracePos&) { traces.push_back(t); });
  EXPECT_TRUE(ShapeReader::createPolygon("ZrfPolygon", {{3, 4}}, 0, 0, kScale).isNull());
  // Three points are listed, but two coincide, which leaves too few distinct ones for a polygon.
  EXPECT_TRUE(ShapeReader::createPolygon("ZrfPolyRegion", {{0, 0}, {0, 0}, {5, 5}}, 0, 0, kScale).isNull());
  EXPECT_TRUE(ShapeReader::createPolygon("ZrfWireframe", {{1, 1}}, 0, 0, kScale).isNull());
  EXPECT_TRUE(ShapeReader::createPolygon("ZrfPolygon", {}, 0, 0, kScale).isNull());
  // The sink holds a reference to the local vector, so it has to be removed before the vector goes
  // out of scope.
  core::setTraceSink({});
  EXPECT_EQ(traces, (std::vector<std::string>{"Invalid shape skipped: ZrfPolygon", "Invalid shape skipped: ZrfPolyRegion",
                                              "Invalid shape skipped: ZrfWireframe",
                                              "Invalid shape skipped: ZrfPolygon"}));
}

}  // namespace
