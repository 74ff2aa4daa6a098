/*
 * Builds contact manifolds for pairs of circles and polygons, and offers the steps of that work by
 * name. Two polygons are searched for a separating axis from both sides; the face with the larger
 * separation becomes the reference, the other polygon's most opposed edge is clipped to its sides,
 * and the points close enough to the face are stored. The searches run on PlacedPolygon and
 * ClipEnd values that live for one call, and the public edge functions wrap the same helpers. Each
 * collide function first sets the point count to 0, so an early return means no contact.
 */
#include "box2D/collision/B2Collision.h"

#include <limits>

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
  // The position comes off first, then the transposed matrix is applied. This undoes toWorld only
  // while R is a pure rotation, whose transpose is its inverse.
  const double tX = v.x - T.position.x, tY = v.y - T.position.y;
  return B2Vec2(tX * T.R.col1.x + tY * T.R.col1.y, tX * T.R.col2.x + tY * T.R.col2.y);
}
// Turns a direction from T's frame into the world. The position is left out, since a normal or
// tangent must not be shifted.
inline B2Vec2 rotate(const B2Transform& T, const B2Vec2& n) {
  return B2Vec2(T.R.col1.x * n.x + T.R.col2.x * n.y, T.R.col1.y * n.x + T.R.col2.y * n.y);
}
// The inverse of rotate for a pure rotation: a world direction into T's frame.
inline B2Vec2 unrotate(const B2Transform& T, const B2Vec2& n) {
  return B2Vec2(n.x * T.R.col1.x + n.y * T.R.col1.y, n.x * T.R.col2.x + n.y * T.R.col2.y);
}
inline double dot(const B2Vec2& a, const B2Vec2& b) { return a.x * b.x + a.y * b.y; }
}  // namespace

namespace {
// One end of a segment being clipped: its point and its contact identifier's key. The
// narrow phase clips these plain values; ClipVertex serves the operations by name.
struct ClipEnd {
  double x, y;
  // As collidePolygons packs it: the reference edge in bits 0 to 7, the incident vertex in bits 8
  // to 15 and the end's place on the edge from bit 16. The flip joins in the top byte only when a
  // manifold point is written.
  uint32_t key;
};

// Keeps the part of the segment where normal . v <= offset and returns how many ends were written,
// 0 to 2. With distances -1 and 3, the first end stays, interp is -1 / (-1 - 3) = 0.25, and the
// second output lies a quarter of the way to the dropped end and carries that end's key.
inline int32_t clipEndsToLine(ClipEnd (&out)[2], const ClipEnd (&in)[2], const B2Vec2& normal, double offset) {
  int32_t numOut = 0;
  // The interpolated point may be written into a slot that aliases an input, so take
  // what it needs first.
  const ClipEnd e0 = in[0], e1 = in[1];
  const double distance0 = (normal.x * e0.x + normal.y * e0.y) - offset;
  const double distance1 = (normal.x * e1.x + normal.y * e1.y) - offset;
  // An end exactly on the line is kept.
  if (distance0 <= 0.0) out[numOut++] = e0;
  if (distance1 <= 0.0) out[numOut++] = e1;
  // The product is negative only when the ends lie strictly on opposite sides. Exactly one end was
  // kept then, so the new point always fits the second slot.
  if (distance0 * distance1 < 0.0) {
    const double interp = distance0 / (distance0 - distance1);
    out[numOut++] = ClipEnd{e0.x + interp * (e1.x - e0.x), e0.y + interp * (e1.y - e0.y),
                            distance0 > 0.0 ? e0.key : e1.key};
  }
  return numOut;
}
}  // namespace

int32_t B2Collision::clipSegmentToLine(ClipVertices& vOut, const ClipVertices& vIn, const B2Vec2& normal,
                                       double offset) {
  // Both input ends are copied out before anything is written, so vOut and vIn may be the same
  // list.
  const ClipEnd in[2] = {{vIn[0].v.x, vIn[0].v.y, vIn[0].id.get_key()}, {vIn[1].v.x, vIn[1].v.y, vIn[1].id.get_key()}};
  ClipEnd out[2] = {};
  const int32_t numOut = clipEndsToLine(out, in, normal, offset);
  // Only the first numOut entries are rewritten; the rest of vOut keeps its old contents.
  for (int32_t i = 0; i < numOut; ++i) {
    ClipVertex& cv = vOut[static_cast<size_t>(i)];
    cv.v.set(out[i].x, out[i].y);
    cv.id.set_key(out[i].key);
  }
  return numOut;
}

namespace {
// A polygon placed by a transform, with the world positions of its vertices worked out
// once (up to kKept of them): the separating-axis searches of one pair read each of them
// several times, and the narrow phase runs for every touching pair of polygons in every
// step. The values are the ones toWorld gives each time.
struct PlacedPolygon {
  // Vertices from this index on are not stored; worldVertex transforms them at each request, so
  // larger polygons still work, only more slowly.
  static constexpr int32_t kKept = 8;
  // The transform and the shape's arrays are borrowed, not copied: both must outlive this object
  // and stay unchanged while it is used.
  const B2Transform& xf;
  const B2Vec2* vertices;
  const B2Vec2* normals;
  int32_t count;
  // Plain doubles, not vectors: filled before use, and vectors would be zeroed first.
  double worldX[kKept];
  double worldY[kKept];

  PlacedPolygon(const B2PolygonShape& s, const B2Transform& t)
      : xf(t), vertices(s.m_vertices.data()), normals(s.m_normals.data()), count(s.count()) {
    const int32_t kept = count < kKept ? count : kKept;
    for (int32_t i = 0; i < kept; ++i) {
      const B2Vec2 w = toWorld(xf, vertices[i]);
      worldX[i] = w.x;
      worldY[i] = w.y;
    }
  }
  // i must lie in 0 to count - 1. Slots past the count are never filled, so reading one would give
  // an indeterminate value.
  B2Vec2 worldVertex(int32_t i) const {
    return i < kKept ? B2Vec2(worldX[i], worldY[i]) : toWorld(xf, vertices[i]);
  }
  // The edge after the last one is edge 0, and previous wraps the other way. Edge i runs from
  // vertex i to vertex next(i).
  int32_t next(int32_t i) const { return i + 1 < count ? i + 1 : 0; }
  int32_t previous(int32_t i) const { return i - 1 >= 0 ? i - 1 : count - 1; }
};

// The index of the first smallest v[i] . n (0 when no value compares below the largest
// double, where the scan starts), without a branch on the values: which vertex wins changes
// from pair to pair. Four vertices (a box) are compared as two pairs and then the pairs'
// winners, the earlier one winning ties, which picks the index the scan picks.
inline int32_t firstLowest(const B2Vec2* v, int32_t count, const B2Vec2& n) {
  if (count == 4) {
    // Infinity lets excluded values take part in the comparisons without winning. If all four are
    // excluded, every strict test fails and the index is 0, as in the scan.
    constexpr double never = std::numeric_limits<double>::infinity();
    auto key = [&n](const B2Vec2& p) {
      const double d = p.x * n.x + p.y * n.y;
      return d < B2Math::MAX_VALUE ? d : never;  // NaN and values from the largest double up never win
    };
    const double k0 = key(v[0]), k1 = key(v[1]), k2 = key(v[2]), k3 = key(v[3]);
    const bool second = k1 < k0, fourth = k3 < k2;
    const double low01 = second ? k1 : k0, low23 = fourth ? k3 : k2;
    const int32_t index01 = second ? 1 : 0, index23 = fourth ? 3 : 2;
    // Strict comparisons let the earlier index win ties: values 3, 1, 1, 2 give pair winners 1 and
    // 2, both with value 1, and the result is index 1.
    return low23 < low01 ? index23 : index01;
  }
  int32_t index = 0;
  double lowest = B2Math::MAX_VALUE;
  for (int32_t i = 0; i < count; ++i) {
    const double d = v[i].x * n.x + v[i].y * n.y;
    const bool lower = d < lowest;
    index = lower ? i : index;
    lowest = lower ? d : lowest;
  }
  return index;
}

// The index of the first largest normal[i] . d (0 when no value compares above the most
// negative double), by the same pairs as firstLowest for four normals.
inline int32_t firstHighest(const B2Vec2* normals, int32_t count, const B2Vec2& d) {
  if (count == 4) {
    // The mirror of firstLowest: negative infinity stands for values that may not win, and strict
    // comparisons again favour the earlier index.
    constexpr double never = -std::numeric_limits<double>::infinity();
    auto key = [&d](const B2Vec2& m) {
      const double v = dot(m, d);
      return v > -B2Math::MAX_VALUE ? v : never;
    };
    const double k0 = key(normals[0]), k1 = key(normals[1]), k2 = key(normals[2]), k3 = key(normals[3]);
    const bool second = k1 > k0, fourth = k3 > k2;
    const double high01 = second ? k1 : k0, high23 = fourth ? k3 : k2;
    const int32_t index01 = second ? 1 : 0, index23 = fourth ? 3 : 2;
    return high23 > high01 ? index23 : index01;
  }
  int32_t edge = 0;
  double maxDot = -B2Math::MAX_VALUE;
  for (int32_t i = 0; i < count; ++i) {
    const double v = dot(normals[i], d);
    const bool higher = v > maxDot;
    edge = higher ? i : edge;
    maxDot = higher ? v : maxDot;
  }
  return edge;
}

// The signed gap between one edge of poly1 and poly2, measured along the edge's outward normal. It
// finds poly2's vertex lying furthest against that normal and returns its distance from the edge:
// an edge at x = 1 facing right gives 0.5 when that vertex is at x = 1.5, and -0.2 when it is at x
// = 0.8.
[[gnu::always_inline]] inline double separationOfEdge(const PlacedPolygon& poly1, int32_t edge1, const PlacedPolygon& poly2) {
  const B2Vec2 normal1World = rotate(poly1.xf, poly1.normals[edge1]);
  // The normal is brought into poly2's frame so that the search can use the stored vertices as
  // they are.
  const B2Vec2 normal1 = unrotate(poly2.xf, normal1World);
  const int32_t index = firstLowest(poly2.vertices, poly2.count, normal1);
  // One end of the edge is enough, because every point of the edge has the same position along its
  // normal.
  const B2Vec2 v1 = poly1.worldVertex(edge1);
  const B2Vec2 v2 = poly2.worldVertex(index);
  return (v2.x - v1.x) * normal1World.x + (v2.y - v1.y) * normal1World.y;
}

// c1 and c2 are the polygons' centroids in the world.
inline double maxSeparation(int32_t& edgeIndex, const PlacedPolygon& poly1, const B2Vec2& c1,
                            const PlacedPolygon& poly2, const B2Vec2& c2) {
  // The direction from poly1's centroid to poly2's, in poly1's frame where its normals are stored.
  const B2Vec2 dLocal1 = unrotate(poly1.xf, B2Vec2(c2.x - c1.x, c2.y - c1.y));

  // The edge facing poly2's centroid most directly is only a starting guess; the walk below
  // improves on it.
  const int32_t edge = firstHighest(poly1.normals, poly1.count, dLocal1);

  const double s = separationOfEdge(poly1, edge, poly2);
  const int32_t prevEdge = poly1.previous(edge);
  const double sPrev = separationOfEdge(poly1, prevEdge, poly2);
  const int32_t nextEdge = poly1.next(edge);
  const double sNext = separationOfEdge(poly1, nextEdge, poly2);

  bool backwards;
  int32_t bestEdge;
  double bestSeparation;
  // The walk goes towards the better neighbour, provided it beats the starting edge. When both
  // neighbours improve equally, it goes forwards.
  if (sPrev > s && sPrev > sNext) {
    backwards = true;
    bestEdge = prevEdge;
    bestSeparation = sPrev;
  } else if (sNext > s) {
    backwards = false;
    bestEdge = nextEdge;
    bestSeparation = sNext;
  } else {
    // Neither neighbour is better, so the starting edge is the result and no walk is needed.
    edgeIndex = edge;
    return s;
  }
  // Each step strictly raises the separation, so the walk visits every edge at most once.
  for (;;) {
    const int32_t candidate = backwards ? poly1.previous(bestEdge) : poly1.next(bestEdge);
    const double sep = separationOfEdge(poly1, candidate, poly2);
    // Written as a negation so that a NaN separation ends the walk too; a test for sep <=
    // bestSeparation would let the loop go on.
    if (!(sep > bestSeparation)) break;
    bestEdge = candidate;
    bestSeparation = sep;
  }
  edgeIndex = bestEdge;
  return bestSeparation;
}

// The edge of poly2 most anti-parallel to poly1's reference edge edge1: the incident edge.
inline int32_t incidentIndex(const PlacedPolygon& poly1, int32_t edge1, const PlacedPolygon& poly2) {
  // Both sets of normals must be compared in one frame, so the reference normal travels through
  // the world into poly2's. The smallest dot product marks the edge facing it most directly; -1
  // means exactly opposite unit normals.
  const B2Vec2 normal1 = unrotate(poly2.xf, rotate(poly1.xf, poly1.normals[edge1]));
  return firstLowest(poly2.normals, poly2.count, normal1);
}

// Writes both ends of the incident edge with their identifying features. The second end is
// labelled with its own vertex index i2, not i1, and the flip feature is not touched.
inline void incidentEdge(B2Collision::ClipVertices& c, const PlacedPolygon& poly1, int32_t edge1,
                         const PlacedPolygon& poly2) {
  const int32_t i1 = incidentIndex(poly1, edge1, poly2);
  const int32_t i2 = poly2.next(i1);
  c[0].v = poly2.worldVertex(i1);
  c[0].id.features.set_referenceEdge(edge1);
  c[0].id.features.set_incidentEdge(i1);
  c[0].id.features.set_incidentVertex(0);
  c[1].v = poly2.worldVertex(i2);
  c[1].id.features.set_referenceEdge(edge1);
  c[1].id.features.set_incidentEdge(i2);
  c[1].id.features.set_incidentVertex(1);
}
}  // namespace

double B2Collision::edgeSeparation(const B2PolygonShape& poly1, const B2Transform& xf1, int32_t edge1,
                                   const B2PolygonShape& poly2, const B2Transform& xf2) {
  // Both placements are temporaries that last until the call returns. edge1 is not checked here
  // and must be a valid edge of poly1, and poly2 needs at least one vertex.
  return separationOfEdge(PlacedPolygon(poly1, xf1), edge1, PlacedPolygon(poly2, xf2));
}

double B2Collision::findMaxSeparation(int32_t& edgeIndex, const B2PolygonShape& poly1, const B2Transform& xf1,
                                      const B2PolygonShape& poly2, const B2Transform& xf2) {
  // The centroids only steer the choice of the first edge; the separations come from edges and
  // vertices. Both polygons must have vertices.
  const B2Vec2 c2 = toWorld(xf2, poly2.m_centroid);
  const B2Vec2 c1 = toWorld(xf1, poly1.m_centroid);
  return maxSeparation(edgeIndex, PlacedPolygon(poly1, xf1), c1, PlacedPolygon(poly2, xf2), c2);
}

void B2Collision::findIncidentEdge(ClipVertices& c, const B2PolygonShape& poly1, const B2Transform& xf1,
                                   int32_t edge1, const B2PolygonShape& poly2, const B2Transform& xf2) {
  incidentEdge(c, PlacedPolygon(poly1, xf1), edge1, PlacedPolygon(poly2, xf2));
}

// Fills the manifold with up to two points for a pair of polygons. The plane is stored in the
// reference polygon's frame and the points in the other one's, with m_type telling which polygon
// is the reference.
void B2Collision::collidePolygons(B2Manifold& manifold, const B2PolygonShape& polyA, const B2Transform& xfA,
                                  const B2PolygonShape& polyB, const B2Transform& xfB) {
  manifold.m_pointCount = 0;
  const PlacedPolygon placedA(polyA, xfA), placedB(polyB, xfB);
  if (placedA.count < 1 || placedB.count < 1) return;  // a polygon that was never set touches nothing
  // Each polygon carries a margin, its radius, so contact starts when the gap falls to the sum of
  // both and not at 0.
  const double totalRadius = polyA.m_radius + polyB.m_radius;
  const B2Vec2 centroidA = toWorld(xfA, polyA.m_centroid);
  const B2Vec2 centroidB = toWorld(xfB, polyB.m_centroid);

  int32_t edgeA = 0;
  const double separationA = maxSeparation(edgeA, placedA, centroidA, placedB, centroidB);
  // One axis with a larger gap proves the polygons apart, so the second search and the clipping
  // are skipped.
  if (separationA > totalRadius) return;
  int32_t edgeB = 0;
  // The search is repeated with the roles swapped, because the best axis may be a normal of either
  // polygon.
  const double separationB = maxSeparation(edgeB, placedB, centroidB, placedA, centroidA);
  if (separationB > totalRadius) return;

  const PlacedPolygon* poly1;
  const PlacedPolygon* poly2;
  int32_t edge1;
  int32_t flip;
  constexpr double k_relativeTol = 0.98;
  constexpr double k_absoluteTol = 0.001;
  // B must win by a margin, which keeps the reference from switching back and forth when both are
  // nearly equal; a switch would change the contact keys. With separationA -0.010 the threshold is
  // -0.0098 + 0.001 = -0.0088, so separationB -0.009 leaves A as reference while -0.005 chooses B.
  if (separationB > k_relativeTol * separationA + k_absoluteTol) {
    poly1 = &placedB;
    poly2 = &placedA;
    edge1 = edgeB;
    manifold.m_type = B2Manifold::e_faceB;
    // Recorded in each point's key, so that equal edge numbers with the roles swapped do not give
    // the same key.
    flip = 1;
  } else {
    poly1 = &placedA;
    poly2 = &placedB;
    edge1 = edgeA;
    manifold.m_type = B2Manifold::e_faceA;
    flip = 0;
  }
  const B2Transform& xf1 = poly1->xf;
  const B2Transform& xf2 = poly2->xf;

  // The incident edge's ends, keyed as findIncidentEdge keys them: the reference edge,
  // the incident vertex and the end's place on the edge, no flip yet.
  ClipEnd incident[2];
  {
    const int32_t i1 = incidentIndex(*poly1, edge1, *poly2);
    const int32_t i2 = poly2->next(i1);
    const uint32_t reference = static_cast<uint32_t>(edge1) & 0xFFu;
    const B2Vec2 w1 = poly2->worldVertex(i1);
    const B2Vec2 w2 = poly2->worldVertex(i2);
    incident[0] = ClipEnd{w1.x, w1.y, reference | (static_cast<uint32_t>(i1) & 0xFFu) << 8};
    // For example, reference edge 2 and vertex 3 give 2 + 3 * 256 + 65536 = 66306. The last bit
    // tells this end from the first.
    incident[1] = ClipEnd{w2.x, w2.y, reference | (static_cast<uint32_t>(i2) & 0xFFu) << 8 | 1u << 16};
  }

  const int32_t edge2 = poly1->next(edge1);
  const B2Vec2& local_v11 = poly1->vertices[edge1];
  const B2Vec2& local_v12 = poly1->vertices[edge2];

  B2Vec2 localTangent(local_v12.x - local_v11.x, local_v12.y - local_v11.y);
  localTangent.normalize();
  // The tangent turned clockwise by a quarter: for vertices in counter-clockwise order this points
  // outwards. The right side of a box runs upwards with tangent (0, 1), which gives normal (1, 0).
  const B2Vec2 localNormal(localTangent.y, -localTangent.x);
  // The middle of the reference edge, in the reference polygon's own frame.
  const B2Vec2 planePoint(0.5 * (local_v11.x + local_v12.x), 0.5 * (local_v11.y + local_v12.y));

  const B2Vec2 tangent = rotate(xf1, localTangent);
  const B2Vec2 tangent2(-tangent.x, -tangent.y);
  const B2Vec2 normal(tangent.y, -tangent.x);
  const B2Vec2 v11 = poly1->worldVertex(edge1);
  const B2Vec2 v12 = poly1->worldVertex(edge2);

  const double frontOffset = dot(normal, v11);
  // The two side planes stand at the ends of the reference edge, each moved outwards by
  // totalRadius. For an edge from (1, 0) to (1, 2) and a total radius of 0.01 the offsets are 0.01
  // and 2.01, so clipping keeps y from -0.01 to 2.01.
  const double sideOffset1 = -dot(tangent, v11) + totalRadius;
  const double sideOffset2 = dot(tangent, v12) + totalRadius;

  ClipEnd clipPoints1[2];
  ClipEnd clipPoints2[2];
  // Fewer than two points means the incident edge is outside this side plane or meets it only at
  // one end. The point count is still 0, so returning reports no contact.
  if (clipEndsToLine(clipPoints1, incident, tangent2, sideOffset1) < 2) return;
  // The second clip works on the result of the first, so what remains lies between both side
  // planes.
  if (clipEndsToLine(clipPoints2, clipPoints1, tangent, sideOffset2) < 2) return;

  manifold.m_localPlaneNormal = localNormal;
  manifold.m_localPoint = planePoint;

  int32_t pointCount = 0;
  for (const ClipEnd& cv : clipPoints2) {
    const B2Vec2 point(cv.x, cv.y);
    // Clipping limits the points sideways only; this measures how far each one lies in front of
    // the reference face, negative when it has sunk in.
    const double separation = dot(normal, point) - frontOffset;
    if (separation <= totalRadius) {
      // Indexed by the points kept so far, so if the first clip point is dropped the second one
      // moves into slot 0 and no gap arises.
      B2ManifoldPoint& cp = manifold.m_points[static_cast<size_t>(pointCount)];
      // Kept in the incident polygon's frame, unlike the plane, which belongs to the reference
      // polygon.
      cp.m_localPoint = toLocal(xf2, point);
      // The clip point's key with the flip in its top byte.
      cp.m_id.set_key((cv.key & 0x00FFFFFFu) | (static_cast<uint32_t>(flip) & 0xFFu) << 24);
      ++pointCount;
    }
  }
  // This can still be 0 when neither clip point is near enough to the face, even though the type
  // and plane have been written.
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
  // Squared values avoid a square root. Circles that just touch count as a contact.
  if (distSqr > radius * radius) return;
  manifold.m_type = B2Manifold::e_circles;
  manifold.m_localPoint = circle1.m_p;
  // No direction is stored for circles: the manifold holds only the two centres, each in its own
  // body's frame.
  manifold.m_localPlaneNormal.setZero();
  manifold.m_pointCount = 1;
  manifold.m_points[0].m_localPoint = circle2.m_p;
  // Two circles have a single contact point, so a constant key is enough to recognise it again.
  manifold.m_points[0].m_id.set_key(0);
}

// Finds the polygon face with the largest separation from the circle's centre, then decides
// whether the centre is nearest to the face itself or to one of its two ends. At most one point
// results.
void B2Collision::collidePolygonAndCircle(B2Manifold& manifold, const B2PolygonShape& polygon,
                                          const B2Transform& xf1, const B2CircleShape& circle,
                                          const B2Transform& xf2) {
  manifold.m_pointCount = 0;
  const int32_t vertexCount = polygon.count();
  if (vertexCount < 1) return;  // a polygon that was never set touches nothing
  // The centre passes through the world into the polygon's frame, so the stored vertices and
  // normals can be used without transforming them.
  const B2Vec2 cLocal = toLocal(xf1, toWorld(xf2, circle.m_p));
  const double radius = polygon.m_radius + circle.m_radius;

  int32_t normalIndex = 0;
  double separation = -B2Math::MAX_VALUE;
  for (int32_t i = 0; i < vertexCount; ++i) {
    const B2Vec2& v = polygon.m_vertices[static_cast<size_t>(i)];
    const B2Vec2& n = polygon.m_normals[static_cast<size_t>(i)];
    const double s = n.x * (cLocal.x - v.x) + n.y * (cLocal.y - v.y);
    // A single face further away than both radii together separates the shapes.
    if (s > radius) return;
    // The strict comparison keeps the first face when several are equally far.
    if (s > separation) {
      separation = s;
      normalIndex = i;
    }
  }
  const B2Vec2& v1 = polygon.m_vertices[static_cast<size_t>(normalIndex)];
  const B2Vec2& v2 = polygon.m_vertices[static_cast<size_t>(normalIndex + 1 < vertexCount ? normalIndex + 1 : 0)];
  const B2Vec2& faceNormal = polygon.m_normals[static_cast<size_t>(normalIndex)];

  // With the centre inside, the nearest face alone gives the direction, and no corner test is
  // needed.
  if (separation < B2Math::MIN_VALUE) {  // centre inside the polygon
    manifold.m_pointCount = 1;
    manifold.m_type = B2Manifold::e_faceA;
    manifold.m_localPlaneNormal = faceNormal;
    manifold.m_localPoint.set(0.5 * (v1.x + v2.x), 0.5 * (v1.y + v2.y));
  } else {
    // u1 and u2 tell where the centre falls along the edge, seen from v1 and from v2. For v1 (0,
    // 0), v2 (2, 0) and centre (-0.3, -0.4), u1 is -0.6, so the centre lies before v1 and that
    // corner is nearest.
    const double u1 = (cLocal.x - v1.x) * (v2.x - v1.x) + (cLocal.y - v1.y) * (v2.y - v1.y);
    const double u2 = (cLocal.x - v2.x) * (v1.x - v2.x) + (cLocal.y - v2.y) * (v1.y - v2.y);
    if (u1 <= 0.0) {
      const double dX = cLocal.x - v1.x, dY = cLocal.y - v1.y;
      // Near a corner the face test above is not enough: the centre can be within radius of every
      // face's line and still be further than that from the corner. In the example the squared
      // distance is 0.25, a contact for a radius of 0.6.
      if (dX * dX + dY * dY > radius * radius) return;
      manifold.m_pointCount = 1;
      manifold.m_type = B2Manifold::e_faceA;
      // The normal points from the corner to the centre: (-0.3, -0.4) normalises to (-0.6, -0.8).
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
      // Any point on the face gives the same distance along its normal, so the middle serves for
      // the test and as the stored plane point.
      const double s = (cLocal.x - faceCenterX) * faceNormal.x + (cLocal.y - faceCenterY) * faceNormal.y;
      if (s > radius) return;
      manifold.m_pointCount = 1;
      manifold.m_type = B2Manifold::e_faceA;
      manifold.m_localPlaneNormal = faceNormal;
      manifold.m_localPlaneNormal.normalize();
      manifold.m_localPoint.set(faceCenterX, faceCenterY);
    }
  }
  // Reached only with the count set to 1; the misses above have already returned. The point is the
  // circle's centre in its own frame.
  manifold.m_points[0].m_localPoint = circle.m_p;
  manifold.m_points[0].m_id.set_key(0);
}

bool B2Collision::testOverlap(const B2AABB& a, const B2AABB& b) {
  const double d1X = b.lowerBound.x - a.upperBound.x, d1Y = b.lowerBound.y - a.upperBound.y;
  const double d2X = a.lowerBound.x - b.upperBound.x, d2Y = a.lowerBound.y - b.upperBound.y;
  // A positive gap on either axis separates the boxes; a gap of exactly 0, where edges touch,
  // still overlaps.
  if (d1X > 0.0 || d1Y > 0.0) return false;
  if (d2X > 0.0 || d2Y > 0.0) return false;
  return true;
}

}  // namespace box2D::collision

namespace box2D::collision {

core::Class& B2Collision::staticClass() {
  // Built on the first call and shared by all later ones.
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
    // Checked before the two reads below, which need both entries.
    common::B2Settings::b2Assert(list.size() >= 2);
    return ClipVertices{ByName::valueOf<ClipVertex>(list[0]), ByName::valueOf<ClipVertex>(list[1])};
  };
  auto writeBack = [](A a, size_t i, const ClipVertices& cv) {
    const auto& list = ByName::object<core::Array>(a, i);
    // The results go into the handles already in the list instead of replacing them, so others
    // holding those handles see the new values.
    for (size_t k = 0; k < 2; ++k) list[k].as<ValueRef<ClipVertex>>()->value() = cv[k];
  };
  core::ClassBuilder<core::Object>(staticClass())
      .staticValue("b2_nullFeature", [] { return D(b2_nullFeature); })
      .staticFunction("clipSegmentToLine", [clipList, writeBack](A a) {
        // The native call works on local lists, so its result reaches the caller's array only
        // through writeBack.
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
        // The native function indexes without checking, so the edge and the vertex counts are
        // verified here, where arguments arrive from outside.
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
        // The native function returns the edge through a reference; by name it comes back in
        // element 0 of the array passed as first argument.
        edgeOut.set(0, D(edge));
        return D(s);
      })
      .staticFunction("findIncidentEdge", [clipList, writeBack](A a) {
        // Starts from the caller's current values, so features that incidentEdge does not set are
        // written back as they were.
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
        // Two separate handles are needed, because writeBack stores each end through its own
        // entry. The result has the shape clipList expects.
        list->push(ByName::wrap(ClipVertex()));
        list->push(ByName::wrap(ClipVertex()));
        return D(list);
      })
      .staticFunction("collidePolygons", [](A a) {
        // Taken by reference so that the contact is written into the caller's manifold.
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
