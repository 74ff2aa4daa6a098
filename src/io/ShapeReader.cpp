/*
 * Turns point records into physics circles, polygons and closed loops of edges, and holds the
 * vertex helpers they need. Polygons go through a fixed order: convert the points, correct the
 * direction, check the edges, then build. GameReader uses the same helpers in that order for tile
 * shapes. The functions registered by name work on lists of vector objects: these are copied out
 * to plain values, processed, and written back where the operation changes them.
 */
#include "io/ShapeReader.h"

#include <algorithm>
#include <cmath>

#include "box2D/collision/shapes/B2EdgeShape.h"
#include "box2D/collision/shapes/B2PolygonShape.h"
#include "box2D/common/ValueRef.h"
#include "core/Array.h"
#include "core/ClassBuilder.h"
#include "core/Reflect.h"
#include "engine/Engine.h"
#include "core/Maps.h"
#include "core/Trace.h"
#include "io/zrf/shape/ZrfPoint.h"
#include "utils/PointObject.h"
#include "zrf/io/ZrfList.h"

namespace com::tessary::io {

namespace {
using box2D::collision::shapes::B2CircleShape;

core::Class shapeReaderClass{"com.tessary.io.ShapeReader"};
using box2D::collision::shapes::B2EdgeShape;
using box2D::collision::shapes::B2PolygonShape;

// The deciding winding of the first non-degenerate triple; 0 when none.
double decidingWinding(const std::vector<ShapeReader::Vec>& v) {
  if (v.size() < 3) return 0;
  // Triples run forward without wrapping round the end: five vertices give the starts 0, 1 and 2.
  // Collinear triples have winding 0 and are passed over.
  for (size_t i = 0; i + 2 < v.size(); ++i) {
    double w = v[i].winding(v[i + 1], v[i + 2]);
    // A NaN ends the search at once. The caller's test for a negative value is false for it, so
    // such a list keeps its order.
    if (w != 0 || std::isnan(w)) return w;
  }
  return 0;
}

// The member pointer lets one loop serve both axes. The maximum starts at no less than 0: values 5
// and 8 give 3, but -8 and -5 give 0 - (-8) = 8. An empty list gives 0 - 10000000, the result of
// the starting limits alone.
double extent(const std::vector<ShapeReader::Vec>& points, double ShapeReader::Vec::*axis) {
  if (points.empty()) return -10000000;
  double first = points[0].*axis;
  double hi = std::max(0.0, first), lo = std::min(10000000.0, first);
  for (size_t i = 1; i < points.size(); ++i) {
    double v = points[i].*axis;
    // A NaN already held stays: comparisons with it are false.
    if (!std::isnan(hi) && v > hi) hi = v;
    if (!std::isnan(lo) && v < lo) lo = v;
  }
  return hi - lo;
}
}  // namespace

ShapeReader::Point ShapeReader::readPoint(const zrf::shape::ZrfPoint& point) { return Point(point.getX(), point.getY()); }

std::vector<ShapeReader::Point> ShapeReader::readPoints(::zrf::io::ZrfList& points) {
  std::vector<Point> out;
  const int32_t n = points.length();
  out.reserve(static_cast<size_t>(n));
  // Each record is copied to a plain point before the next getNext, so the result does not depend
  // on the cursor.
  for (int32_t i = 0; i < n; ++i) out.push_back(readPoint(points.getNext<zrf::shape::ZrfPoint>()));
  return out;
}

core::Ref<B2CircleShape> ShapeReader::createCircle(double radius, double x, double y, double width, double height,
                                                   double physicsScale) {
  auto phys = [physicsScale](double v) { return v / physicsScale; };
  auto circle = core::make<B2CircleShape>(phys(radius));
  // The position is moved back by half of what the box exceeds the diameter, then scaled. With
  // radius 10, x 30, width 40 and scale 10, that is 30 - (40 - 20) * 0.5 = 20, stored as 2. A box
  // exactly as wide as the circle leaves x unmoved.
  circle->setLocalPosition(Vec(phys(x - (width - 2 * radius) * 0.5), phys(y - (height - 2 * radius) * 0.5)));
  return circle;
}

bool ShapeReader::isValidPolygon(const std::vector<Vec>& vertices) {
  if (vertices.size() < 2) return false;
  for (size_t i = 0; i < vertices.size(); ++i) {
    const Vec& a = vertices[i];
    // The modulo joins the last vertex to the first, so a list that repeats its first point at the
    // end is refused. Two differing points pass, as the edge there and the edge back both have
    // length.
    const Vec& b = vertices[(i + 1) % vertices.size()];
    double dx = b.x - a.x, dy = b.y - a.y;
    // The physics refuses an edge of no length (and so any non-number).
    if (!(dx * dx + dy * dy > 0)) return false;
  }
  return true;
}

// The kind of result depends on the type name: a polygon shape for the first two names, an IntMap
// for a wireframe, and null for any other name or a skipped shape. Callers must tell these apart.
core::Dynamic ShapeReader::createPolygon(const std::string& typeName, const std::vector<Point>& points, int32_t width,
                                         int32_t height, double physicsScale) {
  auto phys = [physicsScale](double v) { return v / physicsScale; };
  const auto n = static_cast<int32_t>(points.size());
  if (typeName == "ZrfPolygon" || typeName == "ZrfPolyRegion") {
    // Points are shifted by half the size so that the middle of the box lies at the origin: with
    // width 32, x 0 becomes -16 and x 32 becomes 16. The shift is in the points' own units, so it
    // is applied before the scaling.
    const double ox = core::truncToInt(-width * 0.5), oy = core::truncToInt(-height * 0.5);
    std::vector<Vec> vertices;
    vertices.reserve(points.size());
    for (const Point& p : points) vertices.emplace_back(phys(p.x + ox), phys(p.y + oy));
    EnsureCorrectVertexDirection(vertices);
    if (!isValidPolygon(vertices)) {
      DD_TRACE("Invalid shape skipped: " + typeName);
      return {};
    }
    // n was counted from the incoming points; it still fits because correcting the direction
    // reorders the vertices without adding or removing one.
    return core::Dynamic(B2PolygonShape::asArray(vertices, n));
  }
  if (typeName == "ZrfWireframe") {
    // A single point would give an edge from that point to itself, so at least two are needed.
    if (n < 2) {
      DD_TRACE("Invalid shape skipped: " + typeName);
      return {};
    }
    std::vector<Vec> vertices;
    vertices.reserve(points.size());
    // Unlike polygons, wireframe points are neither shifted by half the size nor reordered.
    for (const Point& p : points) vertices.emplace_back(phys(p.x), phys(p.y));
    auto edges = core::make<core::Array>();
    for (int32_t i = 0; i < n; ++i) {
      auto edge = core::make<B2EdgeShape>(vertices[static_cast<size_t>(i)], vertices[static_cast<size_t>((i + 1) % n)]);
      // Each edge also learns the vertex before its start and the one after its end. With four
      // vertices, edge 0 runs from 0 to 1 with neighbours 3 and 2, and edge 3 runs from 3 to 0
      // with neighbours 2 and 1. Adding n before subtracting 1 keeps the index from going negative
      // at i = 0.
      edge->m_v0 = vertices[static_cast<size_t>((i + n - 1) % n)];
      edge->m_v3 = vertices[static_cast<size_t>((i + 2) % n)];
      edge->m_hasVertex0 = true;
      edge->m_hasVertex3 = true;
      edges->push(edge);
    }
    auto result = core::make<core::IntMap>();
    // The result's layout is fixed by key: 0 holds the array of edges, 1 the width and 2 the
    // height. Both sizes are measured on the scaled vertices, so they are in physics units.
    result->set(0, core::Dynamic(edges));
    result->set(1, getWidth(vertices));
    result->set(2, getHeight(vertices));
    return core::Dynamic(result);
  }
  return {};
}

// Written as "not negative" so that 0 and NaN count as correct: a list with no usable winding is
// left alone, not reversed.
bool ShapeReader::CheckVertexDirection(const std::vector<Vec>& vertices) { return !(decidingWinding(vertices) < 0); }

// The result tells whether the list was already in order; false means it has just been reversed,
// not that something failed.
bool ShapeReader::EnsureCorrectVertexDirection(std::vector<Vec>& vertices) {
  if (CheckVertexDirection(vertices)) return true;
  ReverseVertices(vertices);
  return false;
}

void ShapeReader::ReverseVertices(std::vector<Vec>& vertices) { std::reverse(vertices.begin(), vertices.end()); }

double ShapeReader::getWidth(const std::vector<Vec>& points) { return extent(points, &Vec::x); }
double ShapeReader::getHeight(const std::vector<Vec>& points) { return extent(points, &Vec::y); }

core::Class& ShapeReader::staticClass() noexcept { return shapeReaderClass; }

namespace {
// Vertices by name are a list of physics vectors; the operations that change
// them in place write the new values back into the same vector objects.
using VertexHandle = box2D::common::ValueRef<ShapeReader::Vec>;

// Anything that is no list gives an empty result, and items that are no vectors are left out. The
// pointers do not own the vectors, so the list must outlive them.
std::vector<VertexHandle*> vertexHandles(const core::Dynamic& list) {
  std::vector<VertexHandle*> out;
  if (auto* items = list.as<core::Array>())
    for (const core::Dynamic& item : items->items())
      if (auto* v = item.as<VertexHandle>()) out.push_back(v);
  return out;
}

std::vector<ShapeReader::Vec> vertexValues(const std::vector<VertexHandle*>& handles) {
  std::vector<ShapeReader::Vec> out;
  out.reserve(handles.size());
  for (auto* h : handles) out.push_back(h->value());
  return out;
}

// Values and handles run in parallel and are written back by index, so the change may reorder the
// values but must not shrink their number. When three vertices are reversed, the first object
// receives the third's coordinates; the objects keep their places in the list and only their
// contents move.
template <class Change>
core::Dynamic changeVertices(core::Args a, Change change) {
  auto handles = vertexHandles(core::arg(a, 0));
  auto values = vertexValues(handles);
  core::Dynamic result = change(values);
  for (size_t i = 0; i < handles.size(); ++i) handles[i]->value() = values[i];
  return result;
}

// Points by name are objects with x and y.
std::vector<ShapeReader::Point> shapePointsOf(const core::Dynamic& list) {
  // Every item yields a point, so the count matches the list, whereas vertexHandles drops items of
  // the wrong kind.
  std::vector<ShapeReader::Point> out;
  if (auto* items = list.as<core::Array>())
    for (const core::Dynamic& item : items->items())
      out.emplace_back(core::getField(item, "x").toFloat(), core::getField(item, "y").toFloat());
  return out;
}
}  // namespace

void ShapeReader::registerClass() {
  // Points by name are point objects.
  core::ClassBuilder<ShapeReader>(shapeReaderClass)
      .staticFunction("readPoint",
                      [](core::Args a) {
                        auto* r = core::arg(a, 0).as<zrf::shape::ZrfPoint>();
                        return r ? core::Dynamic(core::make<utils::PointObject>(readPoint(*r))) : core::Dynamic();
                      })
      .staticFunction("readPoints",
                      [](core::Args a) {
                        auto* list = core::arg(a, 0).as<::zrf::io::ZrfList>();
                        // readPoints reads every element as a ZrfPoint, so a list of other records
                        // is turned away here with null.
                        if (!list || !list->elementsAre<zrf::shape::ZrfPoint>()) return core::Dynamic();
                        auto out = core::make<core::Array>();
                        for (const Point& p : readPoints(*list)) out->push(core::Dynamic(core::make<utils::PointObject>(p)));
                        return core::Dynamic(out);
                      })
      .staticFunction("createCircle",
                      [](core::Args a) {
                        // A missing or null argument takes the given default: 0 for radius, x and
                        // y, and -1 for width and height.
                        auto num = [a](size_t i, double otherwise) {
                          return i < a.size() && !a[i].isNull() ? a[i].toFloat() : otherwise;
                        };
                        return core::Dynamic(createCircle(num(0, 0), num(1, 0), num(2, 0), num(3, -1), num(4, -1),
                                                          Engine::physicsScale));
                      })
      .staticFunction("createPolygon",
                      [](core::Args a) {
                        // The physics scale is read at each call, not at registration, so a later
                        // change to it takes effect for shapes made by name.
                        return createPolygon(core::arg(a, 0).toString(), shapePointsOf(core::arg(a, 1)),
                                             core::arg(a, 2).toInt(), core::arg(a, 3).toInt(), Engine::physicsScale);
                      })
      .staticFunction("EnsureCorrectVertexDirection",
                      [](core::Args a) {
                        return changeVertices(a, [](std::vector<Vec>& v) {
                          return core::Dynamic(EnsureCorrectVertexDirection(v));
                        });
                      })
      .staticFunction("CheckVertexDirection",
                      [](core::Args a) {
                        return core::Dynamic(CheckVertexDirection(vertexValues(vertexHandles(core::arg(a, 0)))));
                      })
      .staticFunction("ReverseVertices",
                      [](core::Args a) {
                        return changeVertices(a, [](std::vector<Vec>& v) {
                          // The reversal has no result of its own, so null is returned; the caller
                          // sees the effect in the vectors it passed.
                          ReverseVertices(v);
                          return core::Dynamic();
                        });
                      })
      .staticFunction("getWidth",
                      [](core::Args a) { return core::Dynamic(getWidth(vertexValues(vertexHandles(core::arg(a, 0))))); })
      .staticFunction("getHeight", [](core::Args a) {
        return core::Dynamic(getHeight(vertexValues(vertexHandles(core::arg(a, 0)))));
      });
}

}  // namespace com::tessary::io
