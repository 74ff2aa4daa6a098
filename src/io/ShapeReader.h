#pragma once
// Turns shape data of the game files, in pixels, into physics shapes in
// physics units (pixels divided by the caller's physics scale): circles, convex polygons in the winding the physics expects
// and closed chains of edges for wireframes. Static operations only; every
// result is new and owned by the caller.

#include <string>
#include <vector>

#include "box2D/collision/shapes/B2CircleShape.h"
#include "box2D/common/math/B2Vec2.h"
#include "core/Class.h"
#include "core/Dynamic.h"
#include "platform/geom/Point.h"

namespace zrf::io {
class ZrfList;
}
namespace com::tessary::io::zrf::shape {
class ZrfPoint;
}

namespace com::tessary::io {

class ShapeReader {
 public:
  // The class by name: static operations only, no instances.
  static core::Class& staticClass() noexcept;
  static void registerClass();

  using Point = platform::geom::Point;
  using Vec = box2D::common::math::B2Vec2;

  static Point readPoint(const zrf::shape::ZrfPoint& point);
  // One point per element of a list of point records, in order.
  static std::vector<Point> readPoints(::zrf::io::ZrfList& points);

  // x, y: top-left of the circle's bounding square; the centre is measured
  // from the centre of the width-by-height box.
  static core::Ref<box2D::collision::shapes::B2CircleShape> createCircle(double radius, double x, double y,
                                                                         double width, double height,
                                                                         double physicsScale);
  // "ZrfPolygon"/"ZrfPolyRegion": a polygon centred on the width-by-height
  // box; "ZrfWireframe": an IntMap {0: array of edges, 1: width, 2: height};
  // anything else null. Data the physics cannot take (a polygon under 2
  // points or with two equal consecutive vertices, a wireframe under 2
  // points) traces "Invalid shape skipped: " + typeName and gives null.
  static core::Dynamic createPolygon(const std::string& typeName, const std::vector<Point>& points, int32_t width,
                                     int32_t height, double physicsScale);

  // Whether a polygon of these vertices is one the physics accepts.
  static bool isValidPolygon(const std::vector<Vec>& vertices);

  // Reverses into the expected winding in place; true when already right.
  static bool EnsureCorrectVertexDirection(std::vector<Vec>& vertices);
  static bool CheckVertexDirection(const std::vector<Vec>& vertices);
  static void ReverseVertices(std::vector<Vec>& vertices);

  // Extent along x (y): -10000000 for no points; the maximum starts at 0
  // and the minimum at 10000000.
  static double getWidth(const std::vector<Vec>& points);
  static double getHeight(const std::vector<Vec>& points);
};

}  // namespace com::tessary::io
