/*
 * Keeps a convex polygon as parallel arrays of local vertices and edge normals, and answers point,
 * ray, bounds, mass, buoyancy and support queries on them. The setters write count, vertices,
 * normals and centroid together; normal i belongs to the edge from vertex i to the next, the last
 * edge closing back to vertex 0. Counter-clockwise order is what makes normals point outwards and
 * areas positive. The arrays grow but do not shrink, so entries past the count may be left over
 * and loops must stop at the count. The last part exposes the class by name.
 */
#include "box2D/collision/shapes/B2PolygonShape.h"

#include <cmath>

#include "box2D/collision/B2AABB.h"
#include "box2D/collision/B2OBB.h"
#include "box2D/collision/B2RayCastInput.h"
#include "box2D/collision/B2RayCastOutput.h"
#include "box2D/collision/shapes/B2MassData.h"
#include "box2D/common/ByName.h"
#include "box2D/common/math/B2Math.h"
#include "core/Array.h"

namespace box2D::collision::shapes {

using common::B2Settings;
using common::math::B2Mat22;
using common::math::B2Math;
using common::math::B2Transform;
using common::math::B2Vec2;

namespace {
constexpr double kInv3 = 0.3333333333333333;

// True when 1 / area is not a usable factor: zero (or subnormal) area, or NaN.
bool degenerateArea(double area) { return !std::isfinite(1.0 / area); }

B2Vec2 meanOf(std::span<const B2Vec2> vs, int32_t count) {
  B2Vec2 m;
  if (count <= 0) return m;
  for (int32_t i = 0; i < count; ++i) m.add(vs[static_cast<size_t>(i)]);
  m.multiply(1.0 / count);
  return m;
}
}  // namespace

core::Ref<B2Shape> B2PolygonShape::copy() const {
  auto s = core::make<B2PolygonShape>();
  s->set(*this);
  return s;
}

void B2PolygonShape::set(const B2Shape& other) {
  B2Shape::set(other);
  const auto* poly = dynamic_cast<const B2PolygonShape*>(&other);
  // Another kind of shape hands over its base part only, and a self-copy has nothing left to do.
  if (poly == nullptr || poly == this) return;
  m_centroid = poly->m_centroid;
  const int32_t n = poly->count();
  m_vertexCount = n;
  // Must come before the loop, which writes by index. Entries beyond n from an earlier, larger
  // polygon stay in the arrays.
  reserve(n);
  for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
    m_vertices[i] = poly->m_vertices[i];
    m_normals[i] = poly->m_normals[i];
  }
}

void B2PolygonShape::setAsArray(std::span<const B2Vec2> vertices, int32_t vertexCount) {
  setAsVector(vertices, vertexCount);
}

// Takes the vertices in order and derives the normals and centroid. A count of 0 means the whole
// list. Convexity and winding are not checked here, so the caller must supply them.
void B2PolygonShape::setAsVector(std::span<const B2Vec2> vertices, int32_t vertexCount) {
  // A list that is this polygon's own array would move while the arrays grow.
  if (!m_vertices.empty() && vertices.data() >= m_vertices.data() &&
      vertices.data() < m_vertices.data() + m_vertices.size()) {
    // The copy lies outside m_vertices, so the nested call skips this branch and recurses no
    // further.
    const std::vector<B2Vec2> own(vertices.begin(), vertices.end());
    setAsVector(own, vertexCount);
    return;
  }
  // Resolved before the assertions, so an empty list with count 0 fails the minimum of two.
  if (vertexCount == 0) vertexCount = static_cast<int32_t>(vertices.size());
  B2Settings::b2Assert(vertexCount >= 2);
  B2Settings::b2Assert(static_cast<size_t>(vertexCount) <= vertices.size());
  const auto n = static_cast<size_t>(vertexCount);
  // Every edge is checked before anything changes, so a failed assertion leaves the
  // polygon as it was.
  for (size_t i = 0; i < n; ++i) {
    // The index wraps at the last vertex, so the closing edge is checked too. Two vertices give
    // the same edge in both directions.
    const B2Vec2 edge = B2Math::subtractVV(vertices[i + 1 < n ? i + 1 : 0], vertices[i]);
    // Rejects coinciding neighbours, whose edge would have no direction to normalise below.
    B2Settings::b2Assert(edge.lengthSquared() > B2Math::MIN_VALUE);
  }
  m_vertexCount = vertexCount;
  reserve(vertexCount);
  for (size_t i = 0; i < n; ++i) m_vertices[i] = vertices[i];
  for (size_t i = 0; i < n; ++i) {
    const B2Vec2 edge = B2Math::subtractVV(m_vertices[i + 1 < n ? i + 1 : 0], m_vertices[i]);
    // Turns the edge clockwise: the edge (2, 0) gives (0, -2), normalised to (0, -1), which is
    // outwards for a counter-clockwise polygon.
    m_normals[i] = B2Math::crossVF(edge, 1.0);
    m_normals[i].normalize();
  }
  // The count is passed along because the array may hold more entries than are in use.
  m_centroid = computeCentroid(m_vertices, m_vertexCount);
}

// Takes half sizes: hx = 2 and hy = 1 give a box 4 wide and 2 high. The corners run
// counter-clockwise from the lower left, and the fixed normals suit positive half sizes.
void B2PolygonShape::setAsBox(double hx, double hy) {
  m_vertexCount = 4;
  reserve(4);
  m_vertices[0].set(-hx, -hy);
  m_vertices[1].set(hx, -hy);
  m_vertices[2].set(hx, hy);
  m_vertices[3].set(-hx, hy);
  m_normals[0].set(0.0, -1.0);
  m_normals[1].set(1.0, 0.0);
  m_normals[2].set(0.0, 1.0);
  m_normals[3].set(-1.0, 0.0);
  m_centroid.setZero();
}

void B2PolygonShape::setAsOrientedBox(double hx, double hy, const B2Vec2& center, double angle) {
  setAsBox(hx, hy);
  // Follows setAsBox, which has just reset the centroid to zero.
  m_centroid = center;
  B2Transform xf;
  xf.position = center;
  xf.R.set(angle);
  for (size_t i = 0; i < 4; ++i) {
    // Vertices are rotated and moved, normals only rotated. With hx = 2, hy = 1, a quarter turn
    // and centre (5, 0), the corner (-2, -1) becomes (6, -2) and its normal (0, -1) becomes (1,
    // 0).
    m_vertices[i] = B2Math::mulX(xf, m_vertices[i]);
    m_normals[i] = B2Math::mulMV(xf.R, m_normals[i]);
  }
}

// A segment is stored as a polygon with two vertices and opposite normals, one for each side. From
// (0, 0) to (4, 0) the normals are (0, -1) and (0, 1), and the centroid is (2, 0).
void B2PolygonShape::setAsEdge(const B2Vec2& v1, const B2Vec2& v2) {
  const B2Vec2 a = v1, b = v2;  // either may be one of this polygon's own vertices
  m_vertexCount = 2;
  reserve(2);
  m_vertices[0] = a;
  m_vertices[1] = b;
  m_centroid.set(0.5 * (a.x + b.x), 0.5 * (a.y + b.y));
  m_normals[0] = B2Math::crossVF(B2Math::subtractVV(b, a), 1.0);
  m_normals[0].normalize();
  m_normals[1].set(-m_normals[0].x, -m_normals[0].y);
}

// Like the other factories below, this runs the matching setter on a new polygon, so the setter's
// rules for its arguments apply unchanged.
core::Ref<B2PolygonShape> B2PolygonShape::asArray(std::span<const B2Vec2> vertices, int32_t vertexCount) {
  auto p = core::make<B2PolygonShape>();
  p->setAsArray(vertices, vertexCount);
  return p;
}

core::Ref<B2PolygonShape> B2PolygonShape::asVector(std::span<const B2Vec2> vertices, int32_t vertexCount) {
  auto p = core::make<B2PolygonShape>();
  p->setAsVector(vertices, vertexCount);
  return p;
}

core::Ref<B2PolygonShape> B2PolygonShape::asBox(double hx, double hy) {
  auto p = core::make<B2PolygonShape>();
  p->setAsBox(hx, hy);
  return p;
}

core::Ref<B2PolygonShape> B2PolygonShape::asOrientedBox(double hx, double hy, const B2Vec2& center, double angle) {
  auto p = core::make<B2PolygonShape>();
  p->setAsOrientedBox(hx, hy, center, angle);
  return p;
}

core::Ref<B2PolygonShape> B2PolygonShape::asEdge(const B2Vec2& v1, const B2Vec2& v2) {
  auto p = core::make<B2PolygonShape>();
  p->setAsEdge(v1, v2);
  return p;
}

// Tests the point against each edge in local space, which saves transforming the vertices. The
// radius plays no part.
bool B2PolygonShape::testPoint(const B2Transform& xf, const B2Vec2& p) const {
  const int32_t n = count();
  // Without vertices there is no edge to be outside of.
  if (n <= 0) return true;
  const B2Vec2 pLocal = B2Math::mulXTValue(xf, p);
  for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
    const B2Vec2& v = m_vertices[i];
    const B2Vec2& nrm = m_normals[i];
    // Strictly greater, so a point on the boundary is inside: for a box with hx = 2, the point (2,
    // 0) gives 0 at the right edge and passes.
    if (nrm.x * (pLocal.x - v.x) + nrm.y * (pLocal.y - v.y) > 0.0) return false;
  }
  return true;
}

// Clips the segment against each edge's half-plane, narrowing the range from lower to upper. For a
// box with half sizes 1 and a ray from (-3, 0) to (1, 0), the left edge gives -2 / -4, so lower
// becomes 0.5 and the hit is at x = -1 with normal (-1, 0).
bool B2PolygonShape::rayCast(B2RayCastOutput& output, const B2RayCastInput& input,
                             const B2Transform& xf) const {
  double lower = 0.0;
  double upper = input.maxFraction;
  int32_t index = -1;
  // Fractions along the segment are unchanged by moving it into local space, so the result needs
  // no conversion back.
  const B2Vec2 p1 = B2Math::mulXTValue(xf, input.p1);
  const B2Vec2 p2 = B2Math::mulXTValue(xf, input.p2);
  const double dX = p2.x - p1.x, dY = p2.y - p1.y;
  const int32_t n = count();
  for (int32_t i = 0; i < n; ++i) {
    const B2Vec2& v = m_vertices[static_cast<size_t>(i)];
    const B2Vec2& nrm = m_normals[static_cast<size_t>(i)];
    const double numerator = nrm.x * (v.x - p1.x) + nrm.y * (v.y - p1.y);
    const double denominator = nrm.x * dX + nrm.y * dY;
    if (denominator == 0.0) {
      if (numerator < 0.0) return false;  // parallel and outside this edge
    } else if (denominator < 0.0 && numerator < lower * denominator) {
      // With a negative denominator the test above means that the quotient exceeds lower;
      // comparing products avoids dividing for edges that do not tighten the range.
      lower = numerator / denominator;  // the segment enters here
      index = i;
    } else if (denominator > 0.0 && numerator < upper * denominator) {
      upper = numerator / denominator;  // the segment leaves here
    }
    // The segment would leave before it enters, so it misses the polygon.
    if (upper < lower - B2Math::MIN_VALUE) return false;
  }
  // The index stays -1 when no edge raised lower above 0, as for a ray that starts inside; that
  // counts as no hit.
  if (index >= 0) {
    output.fraction = lower;
    output.normal = B2Math::mulMV(xf.R, m_normals[static_cast<size_t>(index)]);
    return true;
  }
  return false;
}

void B2PolygonShape::computeAABB(B2AABB& aabb, const B2Transform& xf) const {
  const int32_t n = count();
  B2Vec2 lower = xf.position;  // a polygon that was never set: the point box at the position
  // Vertex 0 seeds both bounds, which is why the loop starts at 1.
  if (n > 0) lower = B2Math::mulX(xf, m_vertices[0]);
  B2Vec2 upper = lower;
  for (size_t i = 1; i < static_cast<size_t>(n); ++i) {
    const B2Vec2 v = B2Math::mulX(xf, m_vertices[i]);
    if (v.x < lower.x) lower.x = v.x;
    if (v.y < lower.y) lower.y = v.y;
    if (v.x > upper.x) upper.x = v.x;
    if (v.y > upper.y) upper.y = v.y;
  }
  // The vertices do not include the radius, so the box is widened by it on each side.
  aabb.lowerBound.set(lower.x - m_radius, lower.y - m_radius);
  aabb.upperBound.set(upper.x + m_radius, upper.y + m_radius);
}

// Sums signed triangles between the local origin and each edge. Parts outside the polygon cancel,
// so the origin need not lie inside. A box with half sizes 1 has four triangles of area 1; at
// density 1 its mass is 4 and its inertia 8/3.
void B2PolygonShape::computeMass(B2MassData& massData, double density) const {
  const int32_t n = count();
  if (n == 2) {
    massData.center.set(0.5 * (m_vertices[0].x + m_vertices[1].x), 0.5 * (m_vertices[0].y + m_vertices[1].y));
    massData.mass = 0.0;
    massData.I = 0.0;
    return;
  }
  double centerX = 0.0, centerY = 0.0, area = 0.0, I = 0.0;
  for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
    const B2Vec2& e1 = m_vertices[i];
    const B2Vec2& e2 = i + 1 < static_cast<size_t>(n) ? m_vertices[i + 1] : m_vertices[0];
    const double D = e1.x * e2.y - e1.y * e2.x;
    const double triangleArea = 0.5 * D;
    area += triangleArea;
    // A triangle's centroid is the mean of its corners; the third corner is the origin and adds
    // nothing to the sum.
    centerX += triangleArea * kInv3 * (e1.x + e2.x);
    centerY += triangleArea * kInv3 * (e1.y + e2.y);
    const double intx2 = kInv3 * 0.25 * (e1.x * e1.x + e2.x * e1.x + e2.x * e2.x);
    const double inty2 = kInv3 * 0.25 * (e1.y * e1.y + e2.y * e1.y + e2.y * e2.y);
    // Adds the triangle's second moment about the origin. For (-1, -1) and (1, -1), D is 2, intx2
    // is 1/12 and inty2 is 3/12, which adds 2/3.
    I += D * (intx2 + inty2);
  }
  // Has to precede the division by area. An unset polygon also lands here, with area 0 and a zero
  // centre.
  if (degenerateArea(area)) {
    // Collinear vertices: no mass, and the mean of the vertices as a finite centre.
    massData.mass = 0.0;
    massData.center = meanOf(m_vertices, n);
    massData.I = 0.0;
    return;
  }
  massData.mass = area * density;
  const double inv = 1.0 / area;
  massData.center.set(centerX * inv, centerY * inv);
  // Stays about the local origin and is not shifted to the centre of mass.
  massData.I = I * density;
}

// Cuts the polygon at the surface and sums a fan of triangles over the submerged part. It relies
// on convexity, which allows at most one way in and one way out. The centre c is in world space
// and is left unwritten when the result is dry.
double B2PolygonShape::computeSubmergedArea(const B2Vec2& normal, double offset, const B2Transform& xf,
                                            B2Vec2& c) const {
  const B2Vec2 normalL = B2Math::mulTMV(xf.R, normal);
  // Expresses the surface in the local frame: the body's position along the normal is taken off
  // once here instead of being added to each vertex.
  const double offsetL = offset - B2Math::dot(normal, xf.position);
  const int32_t n = count();
  if (n < 1) return 0.0;

  std::vector<double> depths(static_cast<size_t>(n));
  int32_t diveCount = 0;
  int32_t intoIndex = -1;
  int32_t outIndex = -1;
  bool lastSubmerged = false;
  for (int32_t i = 0; i < n; ++i) {
    const auto ui = static_cast<size_t>(i);
    depths[ui] = B2Math::dot(normalL, m_vertices[ui]) - offsetL;
    // A vertex on the surface, or below it by no more than the tolerance, counts as dry.
    const bool isSubmerged = depths[ui] < -B2Math::MIN_VALUE;
    if (i > 0) {
      if (isSubmerged && !lastSubmerged) {
        // Each index names the vertex before a crossing: intoIndex the last dry one, outIndex the
        // last submerged one.
        intoIndex = i - 1;
        ++diveCount;
      } else if (!isSubmerged && lastSubmerged) {
        outIndex = i - 1;
        ++diveCount;
      }
    }
    lastSubmerged = isSubmerged;
  }
  // No crossing means all vertices are on one side. When submerged, a density of 1 makes the mass
  // equal the whole area.
  if (diveCount == 0) {
    if (!lastSubmerged) return 0.0;
    B2MassData md;
    computeMass(md, 1.0);
    c = B2Math::mulX(xf, md.center);
    return md.mass;
  }
  // The loop does not compare the last vertex with the first, so a single crossing found means the
  // other is on the closing edge. For a box cut at half height, vertices 0 and 1 are wet, outIndex
  // is 1 and intoIndex becomes 3.
  if (diveCount == 1) {
    if (intoIndex == -1)
      intoIndex = n - 1;
    else
      outIndex = n - 1;
  }
  const auto into = static_cast<size_t>(intoIndex), out = static_cast<size_t>(outIndex);
  const auto into2 = static_cast<size_t>((intoIndex + 1) % n), out2 = static_cast<size_t>((outIndex + 1) % n);
  // One end is below the tolerance and the other is not, so their depths differ and the divisor is
  // not zero. Depths 1 and -1 give 0.5.
  const double intoLambda = (0.0 - depths[into]) / (depths[into2] - depths[into]);
  const double outLambda = (0.0 - depths[out]) / (depths[out2] - depths[out]);
  const B2Vec2 intoVec(m_vertices[into].x * (1.0 - intoLambda) + m_vertices[into2].x * intoLambda,
                       m_vertices[into].y * (1.0 - intoLambda) + m_vertices[into2].y * intoLambda);
  const B2Vec2 outVec(m_vertices[out].x * (1.0 - outLambda) + m_vertices[out2].x * outLambda,
                      m_vertices[out].y * (1.0 - outLambda) + m_vertices[out2].y * outLambda);

  double area = 0.0;
  B2Vec2 center;
  B2Vec2 p2 = m_vertices[into2];
  size_t i = into2;
  // Walks the submerged vertices with intoVec as the common corner, ending on outVec in place of
  // the first dry vertex. A box with half sizes 1 cut through its middle gives two triangles of
  // area 1.
  while (i != out2) {
    i = (i + 1) % static_cast<size_t>(n);
    const B2Vec2 p3 = i == out2 ? outVec : m_vertices[i];
    const double triangleArea =
        0.5 * ((p2.x - intoVec.x) * (p3.y - intoVec.y) - (p2.y - intoVec.y) * (p3.x - intoVec.x));
    area += triangleArea;
    center.x += triangleArea * (intoVec.x + p2.x + p3.x) / 3.0;
    center.y += triangleArea * (intoVec.y + p2.y + p3.y) / 3.0;
    p2 = p3;
  }
  // A sliver of no area has no centroid: report it dry rather than write a NaN centre.
  if (degenerateArea(area)) return 0.0;
  center.multiply(1.0 / area);
  // The sums are in local space, so the centre is transformed only at the end.
  c = B2Math::mulX(xf, center);
  return area;
}

// The direction is in local coordinates. Equal values keep the lower index, and fewer than two
// vertices give 0, even when there are none.
int32_t B2PolygonShape::getSupport(const B2Vec2& d) const {
  const int32_t n = count();
  if (n < 2) return 0;
  int32_t bestIndex = 0;
  double bestValue = m_vertices[0].x * d.x + m_vertices[0].y * d.y;
  for (int32_t i = 1; i < n; ++i) {
    const B2Vec2& v = m_vertices[static_cast<size_t>(i)];
    const double value = v.x * d.x + v.y * d.y;
    if (value > bestValue) {
      bestIndex = i;
      bestValue = value;
    }
  }
  return bestIndex;
}

// The emptiness check is needed because getSupport returns 0 for an empty polygon. The reference
// points into m_vertices, so it must not be kept across a call that grows the array.
const B2Vec2& B2PolygonShape::getSupportVertex(const B2Vec2& d) const {
  if (m_vertices.empty()) return B2Math::b2Vec2_zero;
  return m_vertices[static_cast<size_t>(getSupport(d))];
}

// Grows both arrays together and does not shrink them; m_vertexCount is left to the caller.
// Growing may move the storage and so invalidates references to entries.
void B2PolygonShape::reserve(int32_t count) {
  const size_t n = count > 0 ? static_cast<size_t>(count) : 0;
  if (m_vertices.size() < n) m_vertices.resize(n);
  if (m_normals.size() < n) m_normals.resize(n);
}

// Weights each origin triangle's centroid by its signed area. For (0, 0), (3, 0) and (0, 3) only
// the middle edge counts: area 4.5, sums (4.5, 4.5), centroid (1, 1).
B2Vec2 B2PolygonShape::computeCentroid(std::span<const B2Vec2> vs, int32_t count) {
  B2Settings::b2Assert(count <= 0 || static_cast<size_t>(count) <= vs.size());
  B2Vec2 c;
  if (count <= 0) return c;
  double area = 0.0;
  const auto n = static_cast<size_t>(count);
  for (size_t i = 0; i < n; ++i) {
    const B2Vec2& p2 = vs[i];
    const B2Vec2& p3 = i + 1 < n ? vs[i + 1] : vs[0];
    const double D = p2.x * p3.y - p2.y * p3.x;
    const double triangleArea = 0.5 * D;
    area += triangleArea;
    c.x += triangleArea * kInv3 * (p2.x + p3.x);
    c.y += triangleArea * kInv3 * (p2.y + p3.y);
  }
  // Zero area (a segment, or all vertices on one line): the mean of the vertices, so a
  // segment's centroid is its midpoint.
  if (degenerateArea(area)) return meanOf(vs, count);
  c.multiply(1.0 / area);
  return c;
}

// Tries a box aligned to each edge in turn and keeps the smallest, since a convex polygon's
// smallest enclosing rectangle has a side along one of its edges.
void B2PolygonShape::computeOBB(B2OBB& obb, std::span<const B2Vec2> vs, int32_t count) {
  B2Settings::b2Assert(count >= 1 && static_cast<size_t>(count) <= vs.size());
  const auto n = static_cast<size_t>(count);
  std::vector<B2Vec2> p(vs.begin(), vs.begin() + static_cast<std::ptrdiff_t>(n));
  // Repeats the first vertex so that the closing edge needs no index wrap; the inner loop stops at
  // n and skips the repeat.
  p.push_back(p[0]);
  double minArea = B2Math::MAX_VALUE;
  for (size_t i = 1; i <= n; ++i) {
    const B2Vec2 root = p[i - 1];
    B2Vec2 ux(p[i].x - root.x, p[i].y - root.y);
    const double length = ux.length();
    ux.x /= length;
    ux.y /= length;
    const B2Vec2 uy(-ux.y, ux.x);
    B2Vec2 lower(B2Math::MAX_VALUE, B2Math::MAX_VALUE);
    B2Vec2 upper(-B2Math::MAX_VALUE, -B2Math::MAX_VALUE);
    for (size_t j = 0; j < n; ++j) {
      const B2Vec2 d(p[j].x - root.x, p[j].y - root.y);
      // Coordinates along the edge and across it, measured from root.
      const B2Vec2 r(B2Math::dot(ux, d), B2Math::dot(uy, d));
      lower.minV(r);
      upper.maxV(r);
    }
    const double area = (upper.x - lower.x) * (upper.y - lower.y);
    // A later box must be more than 5 percent smaller to replace the current one: after an area of
    // 4, one of 3.9 is ignored because the limit is 3.8. Near ties thus keep the earlier edge.
    if (area < 0.95 * minArea) {
      minArea = area;
      obb.R.col1 = ux;
      obb.R.col2 = uy;
      const B2Vec2 centre(0.5 * (lower.x + upper.x), 0.5 * (lower.y + upper.y));
      const B2Vec2 rc = B2Math::mulMV(obb.R, centre);
      // The middle was found in edge coordinates relative to root, so it is rotated back and then
      // offset.
      obb.center.set(root.x + rc.x, root.y + rc.y);
      obb.extents.set(0.5 * (upper.x - lower.x), 0.5 * (upper.y - lower.y));
    }
  }
}

namespace {
using common::ByName;
using common::ValueRef;
using D = core::Dynamic;
using A = core::Args;
using VecList = std::vector<B2Vec2> B2PolygonShape::*;

// A vertex list given by name: an array of vector handles.
std::vector<B2Vec2> vectorList(A a, size_t i) {
  // Collects the values in a separate vector, so the setters fed from here do not see the
  // polygon's own storage.
  const auto& list = ByName::object<core::Array>(a, i);
  std::vector<B2Vec2> vs;
  vs.reserve(list.size());
  for (const D& item : list.items()) vs.push_back(ByName::valueOf<B2Vec2>(item));
  return vs;
}

// Handles to the polygon's own entries, each re-found by index on every access (the
// arrays move when they grow).
D entryHandle(const B2PolygonShape& s, VecList list, size_t index) {
  // The callback holds the polygon as a plain pointer; the counted reference is passed beside it.
  auto* poly = const_cast<B2PolygonShape*>(&s);
  return D(ValueRef<B2Vec2>::located(core::Ref<B2PolygonShape>(poly),
                                     [poly, list, index] { return &(poly->*list)[index]; }));
}
D entryList(const B2PolygonShape& s, VecList list) {
  auto out = core::make<core::Array>();
  // Covers the whole array, not just the vertices in use: after a hexagon is reset as a box, six
  // entries are listed while m_vertexCount is 4.
  for (size_t i = 0; i < (s.*list).size(); ++i) out->push(entryHandle(s, list, i));
  return D(out);
}
}  // namespace

DD_DEFINE_CLASS(B2PolygonShape, "box2D.collision.shapes.B2PolygonShape")

void B2PolygonShape::registerClass() {
  // The two arrays have no setter here, though their entries are handed out as handles. Writing an
  // entry or the centroid by name recomputes nothing else.
  core::ClassBuilder<B2PolygonShape>(staticClass())
      .parent<B2Shape>()
      .ctor<>()
      .computed(
          "m_centroid", [](const B2PolygonShape& s) { return ByName::view(s, const_cast<B2Vec2&>(s.m_centroid)); },
          [](B2PolygonShape& s, D v) { s.m_centroid = ByName::valueOf<B2Vec2>(v); })
      .computed("m_vertices", [](const B2PolygonShape& s) { return entryList(s, &B2PolygonShape::m_vertices); })
      .computed("m_normals", [](const B2PolygonShape& s) { return entryList(s, &B2PolygonShape::m_normals); })
      // A larger count grows the arrays as reserve does, so no query reads past them.
      .computed(
          "m_vertexCount", [](const B2PolygonShape& s) { return s.m_vertexCount; },
          [](B2PolygonShape& s, int32_t n) {
            // Grown ahead of the count so that the count does not exceed the arrays. Normals and
            // centroid keep their values.
            s.reserve(n);
            s.m_vertexCount = n;
          })
      .dynamicMethod("setAsArray", [](B2PolygonShape& s, A a) {
        s.setAsArray(vectorList(a, 0), ByName::integer(a, 1));
        return D();
      })
      .dynamicMethod("setAsVector", [](B2PolygonShape& s, A a) {
        s.setAsVector(vectorList(a, 0), ByName::integer(a, 1));
        return D();
      })
      .method("setAsBox", &B2PolygonShape::setAsBox)
      .dynamicMethod("setAsOrientedBox", [](B2PolygonShape& s, A a) {
        s.setAsOrientedBox(ByName::num(a, 0), ByName::num(a, 1), ByName::value<B2Vec2>(a, 2), ByName::num(a, 3));
        return D();
      })
      .dynamicMethod("setAsEdge", [](B2PolygonShape& s, A a) {
        s.setAsEdge(ByName::value<B2Vec2>(a, 0), ByName::value<B2Vec2>(a, 1));
        return D();
      })
      .staticFunction("asArray", [](A a) { return D(asArray(vectorList(a, 0), ByName::integer(a, 1))); })
      .staticFunction("asVector", [](A a) { return D(asVector(vectorList(a, 0), ByName::integer(a, 1))); })
      .staticFunction("asBox", [](A a) { return D(asBox(ByName::num(a, 0), ByName::num(a, 1))); })
      .staticFunction("asOrientedBox", [](A a) {
        return D(asOrientedBox(ByName::num(a, 0), ByName::num(a, 1), ByName::value<B2Vec2>(a, 2), ByName::num(a, 3)));
      })
      .staticFunction("asEdge",
                      [](A a) { return D(asEdge(ByName::value<B2Vec2>(a, 0), ByName::value<B2Vec2>(a, 1))); })
      .method("getVertexCount", &B2PolygonShape::getVertexCount)
      .dynamicMethod("getVertices",
                     [](B2PolygonShape& s, A) { return entryList(s, &B2PolygonShape::m_vertices); })
      .dynamicMethod("getNormals", [](B2PolygonShape& s, A) { return entryList(s, &B2PolygonShape::m_normals); })
      .dynamicMethod("getSupport", [](B2PolygonShape& s, A a) { return D(s.getSupport(ByName::value<B2Vec2>(a, 0))); })
      .dynamicMethod("getSupportVertex", [](B2PolygonShape& s, A a) {
        // An empty polygon has no entry for a handle to find, so a separate zero vector is
        // returned.
        if (s.m_vertices.empty()) return ByName::wrap(B2Vec2());
        return entryHandle(s, &B2PolygonShape::m_vertices,
                           static_cast<size_t>(s.getSupport(ByName::value<B2Vec2>(a, 0))));
      })
      .method("validate", &B2PolygonShape::validate)
      .method("reserve", &B2PolygonShape::reserve)
      .staticFunction("computeCentroid",
                      [](A a) { return ByName::wrap(computeCentroid(vectorList(a, 0), ByName::integer(a, 1))); })
      .staticFunction("computeOBB", [](A a) {
        // Bound by reference because computeOBB writes its result into the caller's box.
        auto& obb = ByName::value<B2OBB>(a, 0);
        computeOBB(obb, vectorList(a, 1), ByName::integer(a, 2));
        return D();
      });
}

}  // namespace box2D::collision::shapes
