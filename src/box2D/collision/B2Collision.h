// The narrow phase: contact manifolds of circle-circle, polygon-circle and polygon-polygon
// pairs (separating axes and clipping), and a stand-alone box overlap test. Static only;
// the working values are locals, so a call creates no objects.
#pragma once

#include <array>
#include <cstdint>

#include "box2D/collision/ClipVertex.h"
#include "box2D/common/math/B2Transform.h"

namespace core {
class Class;
}

namespace box2D::collision {

class B2AABB;
class B2Manifold;
namespace shapes {
class B2CircleShape;
class B2PolygonShape;
}  // namespace shapes

class B2Collision {
 public:
  // Reflection: the class registered under the dotted name (values reach scripts through ValueRef).
  static core::Class& staticClass();
  static void registerClass();

  B2Collision() = delete;

  static constexpr int32_t b2_nullFeature = 255;
  using ClipVertices = std::array<ClipVertex, 2>;

  // Keeps the part of the segment in[0]-in[1] on the non-positive side of the line
  // normal . p = offset; returns the number of vertices written to out.
  static int32_t clipSegmentToLine(ClipVertices& vOut, const ClipVertices& vIn, const common::math::B2Vec2& normal,
                                   double offset);
  static double edgeSeparation(const shapes::B2PolygonShape& poly1, const common::math::B2Transform& xf1,
                               int32_t edge1, const shapes::B2PolygonShape& poly2,
                               const common::math::B2Transform& xf2);
  // The largest edge separation of poly2 from poly1's edges; the edge goes into edgeIndex.
  static double findMaxSeparation(int32_t& edgeIndex, const shapes::B2PolygonShape& poly1,
                                  const common::math::B2Transform& xf1, const shapes::B2PolygonShape& poly2,
                                  const common::math::B2Transform& xf2);
  static void findIncidentEdge(ClipVertices& c, const shapes::B2PolygonShape& poly1,
                               const common::math::B2Transform& xf1, int32_t edge1,
                               const shapes::B2PolygonShape& poly2, const common::math::B2Transform& xf2);
  static ClipVertices makeClipPointVector() { return ClipVertices{}; }

  static void collidePolygons(B2Manifold& manifold, const shapes::B2PolygonShape& polyA,
                              const common::math::B2Transform& xfA, const shapes::B2PolygonShape& polyB,
                              const common::math::B2Transform& xfB);
  static void collideCircles(B2Manifold& manifold, const shapes::B2CircleShape& circle1,
                             const common::math::B2Transform& xf1, const shapes::B2CircleShape& circle2,
                             const common::math::B2Transform& xf2);
  static void collidePolygonAndCircle(B2Manifold& manifold, const shapes::B2PolygonShape& polygon,
                                      const common::math::B2Transform& xf1, const shapes::B2CircleShape& circle,
                                      const common::math::B2Transform& xf2);
  // Boxes that share an edge or a corner overlap.
  static bool testOverlap(const B2AABB& a, const B2AABB& b);
};

}  // namespace box2D::collision
