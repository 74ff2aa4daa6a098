/*
 * Tests the splitting of simple polygons into convex pieces. Coordinates go in as a list of shared
 * point objects, the decomposer hands its pieces one by one to a callback, and the helpers copy
 * them out for comparison by coordinates, by object identity and by area. The typed tests use the
 * C++ class directly; the last two reach it by name and pass handlers and point lists as dynamic
 * values. They also show that decompose reads the live point list at the time of the call.
 */
#include <gtest/gtest.h>

#include "utils/UtilsTestSupport.h"

#include <cmath>
#include <utility>
#include <vector>

#include "core/Reflect.h"
#include "core/ThrownString.h"
#include "utils/PolyDecompBayazit.h"

using namespace com::tessary::utils;
using Points = PolyDecompBayazit::Points;

namespace {

// Makes a fresh object per pair, so two points with equal coordinates are still told apart when a
// test compares addresses.
Points make(std::initializer_list<std::pair<double, double>> coords) {
  Points out;
  for (auto [x, y] : coords) out.push_back(core::make<PointObject>(x, y));
  return out;
}

std::vector<std::pair<double, double>> coords(const Points& points) {
  std::vector<std::pair<double, double>> out;
  for (const auto& p : points) out.emplace_back(p->x, p->y);
  return out;
}

// The decomposer's vertices, in order.
Points vertices(const PolyDecompBayazit& poly) {
  // The references are made from the addresses of the decomposer's points, so the result shares
  // those objects, which the identity checks below rely on.
  Points out;
  for (int i = 0; i < static_cast<int>(poly.size()); ++i) out.emplace_back(&poly.at(i));
  return out;
}

std::vector<Points> pieces(const Points& input) {
  std::vector<Points> out;
  PolyDecompBayazit poly(input);
  // The vertices are taken out inside the callback, so the result does not depend on how long the
  // piece itself lives.
  poly.decompose([&](const PolyDecompBayazit& piece) { out.push_back(vertices(piece)); });
  return out;
}

// Shoelace sum over the closed outline, halved: positive for counterclockwise order, negative for
// clockwise. For the square (0,0), (4,0), (4,4), (0,4) the terms are 0, 16, 16 and 0, which gives
// 16. An empty list skips the loop and gives 0.
double signedArea(const Points& p) {
  double a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const auto& u = p[i];
    // The remainder wraps the last vertex round to the first, which closes the outline.
    const auto& v = p[(i + 1) % p.size()];
    a += u->x * v->y - v->x * u->y;
  }
  return a / 2;
}

using Coords = std::vector<std::pair<double, double>>;

TEST(PolyDecompBayazit, LShapedHexagonSplitsAlongTheDiagonalOfItsReflexVertex) {
  const Points input = make({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
  // Copies the references and not the points, so the comparison at the end is about the list's
  // entries and their order.
  const Points copyOfInput = input;
  auto out = pieces(input);
  ASSERT_EQ(out.size(), 2u);
  // The reflex vertex is (1,1), and the cut runs from it to (0,0). Both ends of the cut appear in
  // both pieces, and each piece covers 1.5 of the area of 3.
  EXPECT_EQ(coords(out[0]), (Coords{{0, 0}, {2, 0}, {2, 1}, {1, 1}}));
  EXPECT_EQ(coords(out[1]), (Coords{{1, 1}, {1, 2}, {0, 2}, {0, 0}}));
  // The pieces hold the caller's own point objects; the caller's list stays.
  EXPECT_EQ(out[0][0].get(), input[0].get());
  EXPECT_EQ(out[1][0].get(), input[3].get());
  EXPECT_EQ(input, copyOfInput);
}

TEST(PolyDecompBayazit, NotchAboveALongBaseSplitsAtOneSharedSteinerPoint) {
  const Points input = make({{0, 0}, {10, 0}, {10, 4}, {5, 1}, {0, 4}});
  auto out = pieces(input);
  ASSERT_EQ(out.size(), 2u);
  // The two edges that meet at the notch (5,1), extended down to the base, hit it at x = 10/3 and
  // x = 20/3. The new point lies midway between them, at (5,0).
  EXPECT_EQ(coords(out[0]), (Coords{{10, 0}, {10, 4}, {5, 1}, {5, 0}}));
  EXPECT_EQ(coords(out[1]), (Coords{{5, 1}, {0, 4}, {0, 0}, {5, 0}}));
  // Both pieces must hold the same new object, and it must be none of the caller's points.
  EXPECT_EQ(out[0].back().get(), out[1].back().get());
  for (const auto& p : input) EXPECT_NE(p.get(), out[0].back().get());
  // The pieces cover 12.5 each and the input 25, so the cut neither loses nor doubles any area.
  EXPECT_DOUBLE_EQ(signedArea(out[0]) + signedArea(out[1]), signedArea(input));
}

TEST(PolyDecompBayazit, ConvexPolygonsComeBackOnceCounterClockwise) {
  auto ccw = pieces(make({{0, 0}, {4, 0}, {4, 4}, {0, 4}}));
  ASSERT_EQ(ccw.size(), 1u);
  EXPECT_EQ(coords(ccw[0]), (Coords{{0, 0}, {4, 0}, {4, 4}, {0, 4}}));
  auto cw = pieces(make({{0, 0}, {0, 4}, {4, 4}, {4, 0}}));
  ASSERT_EQ(cw.size(), 1u);
  // Clockwise input comes back with its whole list reversed, so the piece starts at the input's
  // last point (4,0).
  EXPECT_EQ(coords(cw[0]), (Coords{{4, 0}, {4, 4}, {0, 4}, {0, 0}}));
}

TEST(PolyDecompBayazit, CleanUpDropsDuplicatesClosingPointsAndStraightEdgeMiddles) {
  PolyDecompBayazit poly(make({{0, 0}, {0, 0}, {2, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}));
  // Seven entries become four before decompose is called: the repeated (0,0), the middle point
  // (2,0) and the closing (0,0) are gone.
  EXPECT_EQ(coords(vertices(poly)), (Coords{{0, 0}, {4, 0}, {4, 4}, {0, 4}}));
}

TEST(PolyDecompBayazit, DegenerateInputDeliversNothing) {
  // No points, one point, two points, four on one line, and a line that runs back over itself:
  // none encloses an area, so the callback must not run.
  for (const Points& input : {make({}), make({{1, 1}}), make({{0, 0}, {3, 3}}),
                              make({{0, 0}, {1, 1}, {2, 2}, {3, 3}}), make({{0, 0}, {1, 0}, {1, 0}, {0, 0}})})
    EXPECT_TRUE(pieces(input).empty()) << input.size();
}

TEST(PolyDecompBayazit, SelfIntersectingInputEndsInBoundedTime) {
  for (const Points& input : {make({{0, 0}, {2, 2}, {2, 0}, {0, 2}}),
                              make({{0, 0}, {4, 0}, {0, 4}, {4, 4}, {2, -3}, {-1, 2}, {5, 1}})}) {
    auto out = pieces(input);
    // For crossing edges only the end of the recursion and a limit on the pieces are checked;
    // nothing is promised about their shape.
    EXPECT_LE(out.size(), 16u);
  }
}

TEST(PolyDecompBayazit, PiecesOfAComb) {
  // Three teeth: every piece is convex and the areas add up.
  auto out = pieces(make({{0, 0},
                          {7, 0},
                          {7, 3},
                          {6, 3},
                          {6, 1},
                          {5, 1},
                          {5, 3},
                          {4, 3},
                          {4, 1},
                          {3, 1},
                          {3, 3},
                          {2, 3},
                          {2, 1},
                          {1, 1},
                          {1, 3},
                          {0, 3}}));
  // The six corners at y = 1 are reflex. One cut can settle at most two of them, so at least three
  // cuts, and with them four pieces, are needed.
  ASSERT_GE(out.size(), 4u);
  double total = 0;
  for (const Points& piece : out) {
    // isReflex looks at a decomposer's own vertices, so the piece is wrapped in a new one to be
    // asked about its corners.
    PolyDecompBayazit p(piece);
    for (int i = 0; i < static_cast<int>(p.size()); ++i) EXPECT_FALSE(p.isReflex(i));
    total += signedArea(piece);
  }
  // A 7 by 3 rectangle less three gaps of 1 by 2 leaves 21 - 6 = 15.
  EXPECT_DOUBLE_EQ(total, 7 * 3 - 3 * 2);
}

TEST(PolyDecompBayazit, IsReachableByName) {
  utils_test::registerClasses();
  auto list = core::make<core::Array>();
  for (auto [x, y] : Coords{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}})
    list->push(core::make<PointObject>(x, y));
  const core::Dynamic args[] = {core::Dynamic(list)};
  core::Ref<core::Object> poly = core::createInstance("com.tessary.utils.PolyDecompBayazit", args);
  ASSERT_TRUE(poly);
  int calls = 0;
  const core::Dynamic handler[] = {core::Dynamic(core::Function::make([&](core::Args a) {
    ++calls;
    EXPECT_NE(core::arg(a, 0).as<PolyDecompBayazit>(), nullptr);
    return core::Dynamic();
  }))};
  core::callMethod(*poly, "decompose", handler);
  EXPECT_EQ(calls, 2);
  core::Dynamic pointsValue = core::getField(*poly, "points");
  auto* points = pointsValue.as<core::Array>();
  ASSERT_NE(points, nullptr);
  EXPECT_EQ(points->size(), 6u);
  const core::Dynamic abc[] = {(*points)[0], (*points)[1], (*points)[2]};
  const core::Class& cls = PolyDecompBayazit::staticClass();
  // For (0,0), (2,0), (2,1) the answer is the cross product 2, which is twice the triangle's area
  // of 1.
  EXPECT_EQ(core::callStatic(cls, "area", abc).toFloat(), 2);
  EXPECT_TRUE(core::callStatic(cls, "left", abc).toBool());
  // The lines through (0,0), (2,0) and through (0,2), (1,2) are both horizontal, so there is no
  // crossing point and the answer is null.
  const core::Dynamic parallel[] = {(*points)[0], (*points)[1], (*points)[5], (*points)[4]};
  EXPECT_TRUE(core::callStatic(cls, "getIntersection", parallel).isNull());
}

TEST(PolyDecompBayazit, ThePointsReadByNameAreTheListItDecomposes) {
  utils_test::registerClasses();
  auto square = core::make<core::Array>();
  for (auto [x, y] : Coords{{0, 0}, {4, 0}, {4, 4}, {0, 4}}) square->push(core::make<PointObject>(x, y));
  const core::Dynamic args[] = {core::Dynamic(square)};
  core::Ref<core::Object> poly = core::createInstance("com.tessary.utils.PolyDecompBayazit", args);
  ASSERT_TRUE(poly);
  auto list = core::getField(*poly, "points").asRef<core::Array>();
  ASSERT_TRUE(list);
  // Two reads must answer the same object, since a copy per read would make the pushes below go
  // nowhere.
  EXPECT_EQ(core::getField(*poly, "points").asObject(), list.get());
  int calls = 0;
  const core::Dynamic handler[] = {core::Dynamic(core::Function::make([&](core::Args) {
    ++calls;
    return core::Dynamic();
  }))};
  // Sets the counter back first, so the result is the number of pieces of this one call; the
  // handler has run for them all when callMethod returns.
  const auto piecesNow = [&] {
    calls = 0;
    core::callMethod(*poly, "decompose", handler);
    return calls;
  };
  EXPECT_EQ(piecesNow(), 1);
  // A notch pushed into the left edge makes it two pieces; taken out, one.
  list->push(core::make<PointObject>(2, 2));
  EXPECT_EQ(piecesNow(), 2);
  list->items().pop_back();
  EXPECT_EQ(piecesNow(), 1);
  // An entry that is no point, and a written null, are thrown texts.
  list->push(core::Dynamic(7));
  // The push itself accepts the 7; the entry is refused when decompose comes to read the list.
  EXPECT_THROW(piecesNow(), core::ThrownString);
  list->items().pop_back();
  EXPECT_THROW(core::setField(*poly, "points", core::Dynamic()), core::ThrownString);
  // The refused write leaves the former list in place.
  EXPECT_EQ(core::getField(*poly, "points").asObject(), list.get());
  // A list written by name is the one used from then on.
  auto notched = core::make<core::Array>();
  for (auto [x, y] : Coords{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {2, 2}}) notched->push(core::make<PointObject>(x, y));
  core::setField(*poly, "points", core::Dynamic(notched));
  EXPECT_EQ(core::getField(*poly, "points").asObject(), notched.get());
  EXPECT_EQ(piecesNow(), 2);
}

}  // namespace
