#include "box2D/collision/B2Collision.h"

#include "box2D/collision/B2AABB.h"
#include "box2D/collision/B2Manifold.h"
#include "box2D/collision/shapes/B2CircleShape.h"
#include "box2D/collision/shapes/B2PolygonShape.h"
#include "box2D/common/ByName.h"
#include "box2D/common/math/B2Math.h"
#include "core/Array.h"

namespace box2D::collision {

using common::math::B2Math;
using common::math::B2Transform;
using common::math::B2Vec2;
using shapes::B2CircleShape;
using shapes::B2PolygonShape;

namespace {
// T . v on plain numbers.
inline B2Vec2 toWorld(const B2Transform& T, const B2Vec2& v) {
  return B2Vec2(T.position.x + (T.R.col1.x * v.x + T.R.col2.x * v.y),
                T.position.y + (T.R.col1.y * v.x + T.R.col2.y * v.y));
}
// T^T . v: a world point into T's frame.
inline B2Vec2 toLocal(const B2Transform& T, const B2Vec2& v) {
  const double tX = v.x - T.position.x, tY = v.y - T.position.y;
  return B2Vec2(tX * T.R.col1.x + tY * T.R.col1.y, tX * T.R.col2.x + tY * T.R.col2.y);
}
inline B2Vec2 rotate(const B2Transform& T, const B2Vec2& n) {
  return B2Vec2(T.R.col1.x * n.x + T.R.col2.x * n.y, T.R.col1.y * n.x + T.R.col2.y * n.y);
}
inline B2Vec2 unrotate(const B2Transform& T, const B2Vec2& n) {
  return B2Vec2(n.x * T.R.col1.x + n.y * T.R.col1.y, n.x * T.R.col2.x + n.y * T.R.col2.y);
}
inline double dot(const B2Vec2& a, const B2Vec2& b) { return a.x * b.x + a.y * b.y; }
}  // namespace

int32_t B2Collision::clipSegmentToLine(ClipVertices& vOut, const ClipVertices& vIn, const B2Vec2& normal,
                                       double offset) {
  int32_t numOut = 0;
  const ClipVertex& in0 = vIn[0];
  const ClipVertex& in1 = vIn[1];
  const double distance0 = dot(normal, in0.v) - offset;
  const double distance1 = dot(normal, in1.v) - offset;
  // The interpolated point may be written into a slot that aliases an input, so take
  // what it needs first.
  const B2Vec2 v0 = in0.v, v1 = in1.v;
  const uint32_t key0 = in0.id.get_key(), key1 = in1.id.get_key();
  if (distance0 <= 0.0) vOut[static_cast<size_t>(numOut++)].set(in0);
  if (distance1 <= 0.0) vOut[static_cast<size_t>(numOut++)].set(in1);
  if (distance0 * distance1 < 0.0) {
    const double interp = distance0 / (distance0 - distance1);
    ClipVertex& cv = vOut[static_cast<size_t>(numOut)];
    cv.v.set(v0.x + interp * (v1.x - v0.x), v0.y + interp * (v1.y - v0.y));
    cv.id.set_key(distance0 > 0.0 ? key0 : key1);
    ++numOut;
  }
  return numOut;
}

double B2Collision::edgeSeparation(const B2PolygonShape& poly1, const B2Transform& xf1, int32_t edge1,
                                   const B2PolygonShape& poly2, const B2Transform& xf2) {
  const int32_t count2 = poly2.count();
  const B2Vec2 normal1World = rotate(xf1, poly1.m_normals[static_cast<size_t>(edge1)]);
  const B2Vec2 normal1 = unrotate(xf2, normal1World);
  int32_t index = 0;
  double minDot = B2Math::MAX_VALUE;
  for (int32_t i = 0; i < count2; ++i) {
    const double d = dot(poly2.m_vertices[static_cast<size_t>(i)], normal1);
    if (d < minDot) {
      minDot = d;
      index = i;
    }
  }
  const B2Vec2 v1 = toWorld(xf1, poly1.m_vertices[static_cast<size_t>(edge1)]);
  const B2Vec2 v2 = toWorld(xf2, poly2.m_vertices[static_cast<size_t>(index)]);
  return (v2.x - v1.x) * normal1World.x + (v2.y - v1.y) * normal1World.y;
}

double B2Collision::findMaxSeparation(int32_t& edgeIndex, const B2PolygonShape& poly1, const B2Transform& xf1,
                                      const B2PolygonShape& poly2, const B2Transform& xf2) {
  const int32_t count1 = poly1.count();
  const B2Vec2 c2 = toWorld(xf2, poly2.m_centroid);
  const B2Vec2 c1 = toWorld(xf1, poly1.m_centroid);
  const B2Vec2 dLocal1 = unrotate(xf1, B2Vec2(c2.x - c1.x, c2.y - c1.y));

  int32_t edge = 0;
  double maxDot = -B2Math::MAX_VALUE;
  for (int32_t i = 0; i < count1; ++i) {
    const double d = dot(poly1.m_normals[static_cast<size_t>(i)], dLocal1);
    if (d > maxDot) {
      maxDot = d;
      edge = i;
    }
  }
  auto prev = [count1](int32_t i) { return i - 1 >= 0 ? i - 1 : count1 - 1; };
  auto next = [count1](int32_t i) { return i + 1 < count1 ? i + 1 : 0; };

  const double s = edgeSeparation(poly1, xf1, edge, poly2, xf2);
  const int32_t prevEdge = prev(edge);
  const double sPrev = edgeSeparation(poly1, xf1, prevEdge, poly2, xf2);
  const int32_t nextEdge = next(edge);
  const double sNext = edgeSeparation(poly1, xf1, nextEdge, poly2, xf2);

  bool backwards;
  int32_t bestEdge;
  double bestSeparation;
  if (sPrev > s && sPrev > sNext) {
    backwards = true;
    bestEdge = prevEdge;
    bestSeparation = sPrev;
  } else if (sNext > s) {
    backwards = false;
    bestEdge = nextEdge;
    bestSeparation = sNext;
  } else {
    edgeIndex = edge;
    return s;
  }
  // Each step strictly raises the separation, so the walk visits every edge at most once.
  for (;;) {
    const int32_t candidate = backwards ? prev(bestEdge) : next(bestEdge);
    const double sep = edgeSeparation(poly1, xf1, candidate, poly2, xf2);
    if (!(sep > bestSeparation)) break;
    bestEdge = candidate;
    bestSeparation = sep;
  }
  edgeIndex = bestEdge;
  return bestSeparation;
}

void B2Collision::findIncidentEdge(ClipVertices& c, const B2PolygonShape& poly1, const B2Transform& xf1,
                                   int32_t edge1, const B2PolygonShape& poly2, const B2Transform& xf2) {
  const int32_t count2 = poly2.count();
  const B2Vec2 normal1 = unrotate(xf2, rotate(xf1, poly1.m_normals[static_cast<size_t>(edge1)]));
  int32_t index = 0;
  double minDot = B2Math::MAX_VALUE;
  for (int32_t i = 0; i < count2; ++i) {
    const double d = dot(normal1, poly2.m_normals[static_cast<size_t>(i)]);
    if (d < minDot) {
      minDot = d;
      index = i;
    }
  }
  const int32_t i1 = index;
  const int32_t i2 = i1 + 1 < count2 ? i1 + 1 : 0;
  c[0].v = toWorld(xf2, poly2.m_vertices[static_cast<size_t>(i1)]);
  c[0].id.features.set_referenceEdge(edge1);
  c[0].id.features.set_incidentEdge(i1);
  c[0].id.features.set_incidentVertex(0);
  c[1].v = toWorld(xf2, poly2.m_vertices[static_cast<size_t>(i2)]);
  c[1].id.features.set_referenceEdge(edge1);
  c[1].id.features.set_incidentEdge(i2);
  c[1].id.features.set_incidentVertex(1);
}

void B2Collision::collidePolygons(B2Manifold& manifold, const B2PolygonShape& polyA, const B2Transform& xfA,
                                  const B2PolygonShape& polyB, const B2Transform& xfB) {
  manifold.m_pointCount = 0;
  if (polyA.count() < 1 || polyB.count() < 1) return;  // a polygon that was never set touches nothing
  const double totalRadius = polyA.m_radius + polyB.m_radius;

  int32_t edgeA = 0;
  const double separationA = findMaxSeparation(edgeA, polyA, xfA, polyB, xfB);
  if (separationA > totalRadius) return;
  int32_t edgeB = 0;
  const double separationB = findMaxSeparation(edgeB, polyB, xfB, polyA, xfA);
  if (separationB > totalRadius) return;

  const B2PolygonShape* poly1;
  const B2PolygonShape* poly2;
  const B2Transform* xf1;
  const B2Transform* xf2;
  int32_t edge1;
  int32_t flip;
  constexpr double k_relativeTol = 0.98;
  constexpr double k_absoluteTol = 0.001;
  if (separationB > k_relativeTol * separationA + k_absoluteTol) {
    poly1 = &polyB;
    poly2 = &polyA;
    xf1 = &xfB;
    xf2 = &xfA;
    edge1 = edgeB;
    manifold.m_type = B2Manifold::e_faceB;
    flip = 1;
  } else {
    poly1 = &polyA;
    poly2 = &polyB;
    xf1 = &xfA;
    xf2 = &xfB;
    edge1 = edgeA;
    manifold.m_type = B2Manifold::e_faceA;
    flip = 0;
  }

  ClipVertices incidentEdge;
  findIncidentEdge(incidentEdge, *poly1, *xf1, edge1, *poly2, *xf2);

  const int32_t count1 = poly1->count();
  const B2Vec2& local_v11 = poly1->m_vertices[static_cast<size_t>(edge1)];
  const B2Vec2& local_v12 = poly1->m_vertices[static_cast<size_t>(edge1 + 1 < count1 ? edge1 + 1 : 0)];

  B2Vec2 localTangent(local_v12.x - local_v11.x, local_v12.y - local_v11.y);
  localTangent.normalize();
  const B2Vec2 localNormal(localTangent.y, -localTangent.x);
  const B2Vec2 planePoint(0.5 * (local_v11.x + local_v12.x), 0.5 * (local_v11.y + local_v12.y));

  const B2Vec2 tangent = rotate(*xf1, localTangent);
  const B2Vec2 tangent2(-tangent.x, -tangent.y);
  const B2Vec2 normal(tangent.y, -tangent.x);
  const B2Vec2 v11 = toWorld(*xf1, local_v11);
  const B2Vec2 v12 = toWorld(*xf1, local_v12);

  const double frontOffset = dot(normal, v11);
  const double sideOffset1 = -dot(tangent, v11) + totalRadius;
  const double sideOffset2 = dot(tangent, v12) + totalRadius;

  ClipVertices clipPoints1;
  ClipVertices clipPoints2;
  if (clipSegmentToLine(clipPoints1, incidentEdge, tangent2, sideOffset1) < 2) return;
  if (clipSegmentToLine(clipPoints2, clipPoints1, tangent, sideOffset2) < 2) return;

  manifold.m_localPlaneNormal = localNormal;
  manifold.m_localPoint = planePoint;

  int32_t pointCount = 0;
  for (const ClipVertex& cv : clipPoints2) {
    const double separation = dot(normal, cv.v) - frontOffset;
    if (separation <= totalRadius) {
      B2ManifoldPoint& cp = manifold.m_points[static_cast<size_t>(pointCount)];
      cp.m_localPoint = toLocal(*xf2, cv.v);
      cp.m_id.set(cv.id);
      cp.m_id.features.set_flip(flip);
      ++pointCount;
    }
  }
  manifold.m_pointCount = pointCount;
}

void B2Collision::collideCircles(B2Manifold& manifold, const B2CircleShape& circle1, const B2Transform& xf1,
                                 const B2CircleShape& circle2, const B2Transform& xf2) {
  manifold.m_pointCount = 0;
  const B2Vec2 p1 = toWorld(xf1, circle1.m_p);
  const B2Vec2 p2 = toWorld(xf2, circle2.m_p);
  const double dX = p2.x - p1.x, dY = p2.y - p1.y;
  const double distSqr = dX * dX + dY * dY;
  const double radius = circle1.m_radius + circle2.m_radius;
  if (distSqr > radius * radius) return;
  manifold.m_type = B2Manifold::e_circles;
  manifold.m_localPoint = circle1.m_p;
  manifold.m_localPlaneNormal.setZero();
  manifold.m_pointCount = 1;
  manifold.m_points[0].m_localPoint = circle2.m_p;
  manifold.m_points[0].m_id.set_key(0);
}

void B2Collision::collidePolygonAndCircle(B2Manifold& manifold, const B2PolygonShape& polygon,
                                          const B2Transform& xf1, const B2CircleShape& circle,
                                          const B2Transform& xf2) {
  manifold.m_pointCount = 0;
  const int32_t vertexCount = polygon.count();
  if (vertexCount < 1) return;  // a polygon that was never set touches nothing
  const B2Vec2 cLocal = toLocal(xf1, toWorld(xf2, circle.m_p));
  const double radius = polygon.m_radius + circle.m_radius;

  int32_t normalIndex = 0;
  double separation = -B2Math::MAX_VALUE;
  for (int32_t i = 0; i < vertexCount; ++i) {
    const B2Vec2& v = polygon.m_vertices[static_cast<size_t>(i)];
    const B2Vec2& n = polygon.m_normals[static_cast<size_t>(i)];
    const double s = n.x * (cLocal.x - v.x) + n.y * (cLocal.y - v.y);
    if (s > radius) return;
    if (s > separation) {
      separation = s;
      normalIndex = i;
    }
  }
  const B2Vec2& v1 = polygon.m_vertices[static_cast<size_t>(normalIndex)];
  const B2Vec2& v2 = polygon.m_vertices[static_cast<size_t>(normalIndex + 1 < vertexCount ? normalIndex + 1 : 0)];
  const B2Vec2& faceNormal = polygon.m_normals[static_cast<size_t>(normalIndex)];

  if (separation < B2Math::MIN_VALUE) {  // centre inside the polygon
    manifold.m_pointCount = 1;
    manifold.m_type = B2Manifold::e_faceA;
    manifold.m_localPlaneNormal = faceNormal;
    manifold.m_localPoint.set(0.5 * (v1.x + v2.x), 0.5 * (v1.y + v2.y));
  } else {
    const double u1 = (cLocal.x - v1.x) * (v2.x - v1.x) + (cLocal.y - v1.y) * (v2.y - v1.y);
    const double u2 = (cLocal.x - v2.x) * (v1.x - v2.x) + (cLocal.y - v2.y) * (v1.y - v2.y);
    if (u1 <= 0.0) {
      const double dX = cLocal.x - v1.x, dY = cLocal.y - v1.y;
      if (dX * dX + dY * dY > radius * radius) return;
      manifold.m_pointCount = 1;
      manifold.m_type = B2Manifold::e_faceA;
      manifold.m_localPlaneNormal.set(dX, dY);
      manifold.m_localPlaneNormal.normalize();
      manifold.m_localPoint = v1;
    } else if (u2 <= 0.0) {
      const double dX = cLocal.x - v2.x, dY = cLocal.y - v2.y;
      if (dX * dX + dY * dY > radius * radius) return;
      manifold.m_pointCount = 1;
      manifold.m_type = B2Manifold::e_faceA;
      manifold.m_localPlaneNormal.set(dX, dY);
      manifold.m_localPlaneNormal.normalize();
      manifold.m_localPoint = v2;
    } else {
      const double faceCenterX = 0.5 * (v1.x + v2.x), faceCenterY = 0.5 * (v1.y + v2.y);
      const double s = (cLocal.x - faceCenterX) * faceNormal.x + (cLocal.y - faceCenterY) * faceNormal.y;
      if (s > radius) return;
      manifold.m_pointCount = 1;
      manifold.m_type = B2Manifold::e_faceA;
      manifold.m_localPlaneNormal = faceNormal;
      manifold.m_localPlaneNormal.normalize();
      manifold.m_localPoint.set(faceCenterX, faceCenterY);
    }
  }
  manifold.m_points[0].m_localPoint = circle.m_p;
  manifold.m_points[0].m_id.set_key(0);
}

bool B2Collision::testOverlap(const B2AABB& a, const B2AABB& b) {
  const double d1X = b.lowerBound.x - a.upperBound.x, d1Y = b.lowerBound.y - a.upperBound.y;
  const double d2X = a.lowerBound.x - b.upperBound.x, d2Y = a.lowerBound.y - b.upperBound.y;
  if (d1X > 0.0 || d1Y > 0.0) return false;
  if (d2X > 0.0 || d2Y > 0.0) return false;
  return true;
}

}  // namespace box2D::collision

namespace box2D::collision {

core::Class& B2Collision::staticClass() {
  static core::Class c{"box2D.collision.B2Collision"};
  return c;
}

void B2Collision::registerClass() {
  using common::ByName;
  using D = core::Dynamic;
  using A = core::Args;
  using common::ValueRef;
  // Clip vertex lists by name: arrays of two ClipVertex handles.
  auto clipList = [](A a, size_t i) -> ClipVertices {
    const auto& list = ByName::object<core::Array>(a, i);
    common::B2Settings::b2Assert(list.size() >= 2);
    return ClipVertices{ByName::valueOf<ClipVertex>(list[0]), ByName::valueOf<ClipVertex>(list[1])};
  };
  auto writeBack = [](A a, size_t i, const ClipVertices& cv) {
    const auto& list = ByName::object<core::Array>(a, i);
    for (size_t k = 0; k < 2; ++k) list[k].as<ValueRef<ClipVertex>>()->value() = cv[k];
  };
  core::ClassBuilder<core::Object>(staticClass())
      .staticValue("b2_nullFeature", [] { return D(b2_nullFeature); })
      .staticFunction("clipSegmentToLine", [clipList, writeBack](A a) {
        ClipVertices out = clipList(a, 0);
        const ClipVertices in = clipList(a, 1);
        const int32_t n = clipSegmentToLine(out, in, ByName::value<B2Vec2>(a, 2), ByName::num(a, 3));
        writeBack(a, 0, out);
        return D(n);
      })
      .staticFunction("edgeSeparation", [](A a) {
        const auto& poly1 = ByName::object<B2PolygonShape>(a, 0);
        const auto& xf1 = ByName::value<B2Transform>(a, 1);
        const auto& poly2 = ByName::object<B2PolygonShape>(a, 3);
        const auto& xf2 = ByName::value<B2Transform>(a, 4);
        const int32_t edge = ByName::integer(a, 2);
        common::B2Settings::b2Assert(0 <= edge && edge < poly1.count() && poly2.count() > 0);
        return D(edgeSeparation(poly1, xf1, edge, poly2, xf2));
      })
      .staticFunction("findMaxSeparation", [](A a) {
        auto& edgeOut = ByName::object<core::Array>(a, 0);
        const auto& poly1 = ByName::object<B2PolygonShape>(a, 1);
        const auto& xf1 = ByName::value<B2Transform>(a, 2);
        const auto& poly2 = ByName::object<B2PolygonShape>(a, 3);
        const auto& xf2 = ByName::value<B2Transform>(a, 4);
        common::B2Settings::b2Assert(poly1.count() > 0 && poly2.count() > 0);
        int32_t edge = 0;
        const double s = findMaxSeparation(edge, poly1, xf1, poly2, xf2);
        edgeOut.set(0, D(edge));
        return D(s);
      })
      .staticFunction("findIncidentEdge", [clipList, writeBack](A a) {
        ClipVertices c = clipList(a, 0);
        const auto& poly1 = ByName::object<B2PolygonShape>(a, 1);
        const auto& xf1 = ByName::value<B2Transform>(a, 2);
        const auto& poly2 = ByName::object<B2PolygonShape>(a, 4);
        const auto& xf2 = ByName::value<B2Transform>(a, 5);
        const int32_t edge = ByName::integer(a, 3);
        common::B2Settings::b2Assert(0 <= edge && edge < poly1.count() && poly2.count() > 0);
        findIncidentEdge(c, poly1, xf1, edge, poly2, xf2);
        writeBack(a, 0, c);
        return D();
      })
      .staticFunction("makeClipPointVector", [](A) {
        auto list = core::make<core::Array>();
        list->push(ByName::wrap(ClipVertex()));
        list->push(ByName::wrap(ClipVertex()));
        return D(list);
      })
      .staticFunction("collidePolygons", [](A a) {
        auto& manifold = ByName::value<B2Manifold>(a, 0);
        const auto& polyA = ByName::object<B2PolygonShape>(a, 1);
        const auto& xfA = ByName::value<B2Transform>(a, 2);
        const auto& polyB = ByName::object<B2PolygonShape>(a, 3);
        collidePolygons(manifold, polyA, xfA, polyB, ByName::value<B2Transform>(a, 4));
        return D();
      })
      .staticFunction("collideCircles", [](A a) {
        auto& manifold = ByName::value<B2Manifold>(a, 0);
        const auto& c1 = ByName::object<B2CircleShape>(a, 1);
        const auto& xf1 = ByName::value<B2Transform>(a, 2);
        const auto& c2 = ByName::object<B2CircleShape>(a, 3);
        collideCircles(manifold, c1, xf1, c2, ByName::value<B2Transform>(a, 4));
        return D();
      })
      .staticFunction("collidePolygonAndCircle", [](A a) {
        auto& manifold = ByName::value<B2Manifold>(a, 0);
        const auto& polygon = ByName::object<B2PolygonShape>(a, 1);
        const auto& xf1 = ByName::value<B2Transform>(a, 2);
        const auto& circle = ByName::object<B2CircleShape>(a, 3);
        collidePolygonAndCircle(manifold, polygon, xf1, circle, ByName::value<B2Transform>(a, 4));
        return D();
      })
      .staticFunction("testOverlap", [](A a) {
        const auto& aabbA = ByName::value<B2AABB>(a, 0);
        return D(testOverlap(aabbA, ByName::value<B2AABB>(a, 1)));
      });
}

}  // namespace box2D::collision
