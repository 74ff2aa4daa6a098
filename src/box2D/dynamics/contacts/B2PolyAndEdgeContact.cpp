/*
 * Collides an edge with a polygon by looking for the axis of least overlap and then clipping one
 * side against the other. evaluate calls b2CollidePolyAndEdge, which brings the polygon into the
 * edge's frame, picks the side and allowed normals from the neighbouring edges, and compares the
 * results of computeEdgeSeparation and computePolygonSeparation. The winner becomes the reference
 * face, and clipSegmentToLine trims the opposite segment to give up to two points. These steps
 * pass data through statics shared by all instances, so they must run in this order and one
 * collision at a time.
 */
#include "box2D/dynamics/contacts/B2PolyAndEdgeContact.h"

#include "box2D/collision/B2ContactID.h"
#include "box2D/collision/shapes/B2EdgeShape.h"
#include "box2D/collision/shapes/B2PolygonShape.h"
#include "box2D/common/B2Settings.h"
#include "box2D/common/math/B2Math.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2Fixture.h"
#include "box2D/dynamics/contacts/EdgeContactByName.h"
#include "core/Array.h"
#include "core/ClassBuilder.h"

namespace box2D::dynamics::contacts {

using collision::B2ContactID;
using collision::B2Manifold;
using collision::shapes::B2EdgeShape;
using collision::shapes::B2PolygonShape;
using collision::shapes::B2Shape;
using common::B2Settings;
using common::math::B2Mat22;
using common::math::B2Math;
using common::math::B2Transform;
using common::math::B2Vec2;

// Working storage that keeps its values between calls. m_normal0 and m_normal2 can be left from
// another edge, and are used only when the matching neighbour vertex exists.
B2Transform B2PolyAndEdgeContact::m_xf;
B2Vec2 B2PolyAndEdgeContact::temp;
B2Vec2 B2PolyAndEdgeContact::m_centroidB;
B2Vec2 B2PolyAndEdgeContact::m_lowerLimit;
B2Vec2 B2PolyAndEdgeContact::m_upperLimit;
TempPolygon B2PolyAndEdgeContact::m_polygonB;
EPAxis B2PolyAndEdgeContact::edgeAxis;
EPAxis B2PolyAndEdgeContact::polygonAxis;
B2Vec2 B2PolyAndEdgeContact::perp;
B2Vec2 B2PolyAndEdgeContact::n;
ReferenceFace B2PolyAndEdgeContact::rf;
B2Mat22 B2PolyAndEdgeContact::mat;
B2Vec2 B2PolyAndEdgeContact::temp1;
B2Vec2 B2PolyAndEdgeContact::temp2;
B2PolyAndEdgeContact::ClipVertices B2PolyAndEdgeContact::ie;
B2PolyAndEdgeContact::ClipVertices B2PolyAndEdgeContact::clipPoints1;
B2PolyAndEdgeContact::ClipVertices B2PolyAndEdgeContact::clipPoints2;
B2Vec2 B2PolyAndEdgeContact::edge0;
B2Vec2 B2PolyAndEdgeContact::edge1;
B2Vec2 B2PolyAndEdgeContact::edge2;
B2Vec2 B2PolyAndEdgeContact::m_normal;
B2Vec2 B2PolyAndEdgeContact::m_normal0;
B2Vec2 B2PolyAndEdgeContact::m_normal1;
B2Vec2 B2PolyAndEdgeContact::m_normal2;

// Accepts the fixtures in either order and stores the edge as fixture A, which evaluate relies on
// for its casts. The asserts name the arguments as passed in, so in the swapped branch the polygon
// comes first.
void B2PolyAndEdgeContact::reset(B2Fixture* fixtureA, B2Fixture* fixtureB) {
  if (fixtureA && dynamic_cast<const B2PolygonShape*>(fixtureA->getShape())) {
    B2Contact::reset(fixtureB, fixtureA);
    B2Settings::b2Assert(fixtureA->getType() == B2Shape::e_polygonShape);
    B2Settings::b2Assert(fixtureB->getType() == B2Shape::e_edgeShape);
  } else {
    B2Contact::reset(fixtureA, fixtureB);
    B2Settings::b2Assert(fixtureA && fixtureA->getType() == B2Shape::e_edgeShape);
    B2Settings::b2Assert(fixtureB && fixtureB->getType() == B2Shape::e_polygonShape);
  }
}

void B2PolyAndEdgeContact::evaluate() {
  B2Body* bodyA = m_fixtureA->m_body;
  B2Body* bodyB = m_fixtureB->m_body;
  b2CollidePolyAndEdge(*m_manifold, shapeAs<B2EdgeShape>(m_fixtureA->m_shape.get()), bodyA->m_xf,
                       shapeAs<B2PolygonShape>(m_fixtureB->m_shape.get()), bodyB->m_xf);
}

namespace {
// Signed distance of a from the line through b with unit normal nrm.
inline double dotDiff(const B2Vec2& nrm, const B2Vec2& a, const B2Vec2& b) {
  return nrm.x * (a.x - b.x) + nrm.y * (a.y - b.y);
}
inline B2Vec2 neg(const B2Vec2& v) { return B2Vec2(-v.x, -v.y); }
}  // namespace

void B2PolyAndEdgeContact::b2CollidePolyAndEdge(B2Manifold& manifold, const B2EdgeShape& edgeA, const B2Transform& xfA,
                                                const B2PolygonShape& polygonB, const B2Transform& xfB) {
  multiplyTransformsInverse(xfA, xfB, m_xf);
  // The polygon's centroid decides below which side of the edge it is on.
  m_centroidB = B2Math::mulX(m_xf, polygonB.m_centroid);

  m_v0 = &edgeA.m_v0;
  m_v1 = edgeA.m_v1;
  m_v2 = edgeA.m_v2;
  m_v3 = &edgeA.m_v3;
  const bool hasVertex0 = edgeA.m_hasVertex0;
  const bool hasVertex3 = edgeA.m_hasVertex3;

  edge1.set(m_v2->x - m_v1->x, m_v2->y - m_v1->y);
  edge1.normalize();
  // The normal lies to the right of the direction from v1 to v2: direction (1, 0) gives (0, -1).
  // That side is called the front.
  m_normal1.set(edge1.y, -edge1.x);
  const double offset1 = dotDiff(m_normal1, m_centroidB, *m_v1);
  double offset0 = 0.0, offset2 = 0.0;
  bool convex1 = false, convex2 = false;

  if (hasVertex0) {
    edge0.set(m_v1->x - m_v0->x, m_v1->y - m_v0->y);
    edge0.normalize();
    m_normal0.set(edge0.y, -edge0.x);
    // Convex means the chain turns left at v1: directions (1, 0) and (0.6, 0.8) give a cross
    // product of 0.8. A straight join counts as convex here but not at v2, where the test is
    // strict.
    convex1 = B2Math::crossVV(edge0, edge1) >= 0.0;
    offset0 = dotDiff(m_normal0, m_centroidB, *m_v0);
  }
  if (hasVertex3) {
    edge2.set(m_v3->x - m_v2->x, m_v3->y - m_v2->y);
    edge2.normalize();
    m_normal2.set(edge2.y, -edge2.x);
    convex2 = B2Math::crossVV(edge1, edge2) > 0.0;
    offset2 = dotDiff(m_normal2, m_centroidB, *m_v2);
  }

  const B2Vec2& N0 = m_normal0;
  const B2Vec2& N1 = m_normal1;
  const B2Vec2& N2 = m_normal2;
  // Takes the normal and limits for the front and for the back, and keeps the set for the side
  // found. computePolygonSeparation uses the limits to reject normals that belong to a neighbour.
  auto choose = [&](bool front, const B2Vec2& fn, const B2Vec2& fl, const B2Vec2& fu, const B2Vec2& bn,
                    const B2Vec2& bl, const B2Vec2& bu) {
    m_front = front;
    if (front) {
      m_normal = fn;
      m_lowerLimit = fl;
      m_upperLimit = fu;
    } else {
      m_normal = bn;
      m_lowerLimit = bl;
      m_upperLimit = bu;
    }
  };
  // At a convex corner, being in front of either edge is enough to be in front; at any other
  // corner the centroid has to be in front of both. The conditions below combine these two rules
  // for each end.
  const bool o0 = offset0 >= 0.0, o1 = offset1 >= 0.0, o2 = offset2 >= 0.0;
  if (hasVertex0 && hasVertex3) {
    if (convex1 && convex2)
      choose(o0 || o1 || o2, N1, N0, N2, neg(N1), neg(N1), neg(N1));
    else if (convex1)
      choose(o0 || (o1 && o2), N1, N0, N1, neg(N1), neg(N2), neg(N1));
    else if (convex2)
      choose(o2 || (o0 && o1), N1, N1, N2, neg(N1), neg(N1), neg(N0));
    else
      choose(o0 && o1 && o2, N1, N1, N1, neg(N1), neg(N2), neg(N0));
  } else if (hasVertex0) {
    if (convex1)
      choose(o0 || o1, N1, N0, neg(N1), neg(N1), N1, neg(N1));
    else
      choose(o0 && o1, N1, N1, neg(N1), neg(N1), N1, neg(N0));
  } else if (hasVertex3) {
    if (convex2)
      choose(o1 || o2, N1, neg(N1), N2, neg(N1), neg(N1), N1);
    else
      choose(o1 && o2, N1, neg(N1), N1, neg(N1), neg(N2), N1);
  } else {
    // With no neighbours the side depends on this edge alone. A limit opposite to the chosen
    // normal lets every direction through, as suits a free end, while a limit equal to it admits
    // little but the normal itself.
    choose(o1, N1, neg(N1), neg(N1), neg(N1), N1, N1);
  }

  const int32_t count = polygonB.count();
  m_polygonB.reserve(count);
  m_polygonB.count = count;
  for (int32_t i = 0; i < count; ++i) {
    const auto k = static_cast<size_t>(i);
    temp = B2Math::mulMV(m_xf.R, polygonB.m_vertices[k]);
    // Vertices are rotated and shifted, whereas the normals below are only rotated.
    m_polygonB.vertices[k].set(m_xf.position.x + temp.x, m_xf.position.y + temp.y);
    temp = B2Math::mulMV(m_xf.R, polygonB.m_normals[k]);
    m_polygonB.normals[k] = temp;
  }

  // Both shapes carry a skin of b2_polygonRadius. Set before computePolygonSeparation, which reads
  // it.
  m_radius = 2.0 * B2Settings::b2_polygonRadius;
  manifold.m_pointCount = 0;

  computeEdgeSeparation(edgeAxis);
  if (edgeAxis.separation > m_radius) return;
  computePolygonSeparation(polygonAxis);
  // UNKNOWN means that no polygon normal passed the limits, so the edge's own axis is used.
  if (polygonAxis.type != Type::UNKNOWN && polygonAxis.separation > m_radius) return;

  // The polygon's axis has to win clearly, or the reference face could flip between steps when
  // both are nearly equal. With an edge separation of -0.01 the bar is 0.98 * -0.01 + 0.001 =
  // -0.0088, so -0.009 still leaves the edge as reference.
  const double k_relativeTol = 0.98;
  const double k_absoluteTol = 0.001;
  const EPAxis* primary;
  if (polygonAxis.type == Type::UNKNOWN)
    primary = &edgeAxis;
  else if (polygonAxis.separation > k_relativeTol * edgeAxis.separation + k_absoluteTol)
    primary = &polygonAxis;
  else
    primary = &edgeAxis;

  auto setId = [](B2ContactID& id, int32_t indexA, int32_t indexB, int32_t typeA, int32_t typeB) {
    id.indexA = indexA;
    id.indexB = indexB;
    id.typeA = typeA;
    id.typeB = typeB;
  };

  if (primary->type == Type::EDGE_A) {
    manifold.m_type = B2Manifold::e_faceA;
    // The incident side is the polygon face that points most directly against m_normal, hence the
    // smallest dot product.
    int32_t bestIndex = 0;
    double bestValue = B2Math::dot(m_normal, m_polygonB.normals[0]);
    for (int32_t i = 1; i < m_polygonB.count; ++i) {
      const double value = B2Math::dot(m_normal, m_polygonB.normals[static_cast<size_t>(i)]);
      if (value < bestValue) {
        bestValue = value;
        bestIndex = i;
      }
    }
    const int32_t i1 = bestIndex;
    const int32_t i2 = i1 + 1 < m_polygonB.count ? i1 + 1 : 0;
    ie[0].v = m_polygonB.vertices[static_cast<size_t>(i1)];
    setId(ie[0].id, 0, i1, B2ContactID::FACE, B2ContactID::VERTEX);
    ie[1].v = m_polygonB.vertices[static_cast<size_t>(i2)];
    setId(ie[1].id, 0, i2, B2ContactID::FACE, B2ContactID::VERTEX);
    // For the back side the ends are swapped along with the normal, so that the normal stays to
    // the right of v1 to v2 and the side planes below face outwards.
    if (m_front) {
      rf.i1 = 0;
      rf.i2 = 1;
      rf.v1 = *m_v1;
      rf.v2 = *m_v2;
      rf.normal = m_normal1;
    } else {
      rf.i1 = 1;
      rf.i2 = 0;
      rf.v1 = *m_v2;
      rf.v2 = *m_v1;
      rf.normal = neg(m_normal1);
    }
  } else {
    manifold.m_type = B2Manifold::e_faceB;
    ie[0].v = *m_v1;
    setId(ie[0].id, 0, primary->index, B2ContactID::VERTEX, B2ContactID::FACE);
    ie[1].v = *m_v2;
    setId(ie[1].id, 0, primary->index, B2ContactID::VERTEX, B2ContactID::FACE);
    rf.i1 = primary->index;
    rf.i2 = rf.i1 + 1 < m_polygonB.count ? rf.i1 + 1 : 0;
    rf.v1 = m_polygonB.vertices[static_cast<size_t>(rf.i1)];
    rf.v2 = m_polygonB.vertices[static_cast<size_t>(rf.i2)];
    rf.normal = m_polygonB.normals[static_cast<size_t>(rf.i1)];
  }

  // Two planes through the ends of the reference face, facing away from it. For v1 = (0, 0), v2 =
  // (4, 0) and normal (0, -1), the side normals are (-1, 0) and (1, 0), with offsets 0 and 4,
  // which keeps x between 0 and 4.
  rf.sideNormal1.set(rf.normal.y, -rf.normal.x);
  rf.sideNormal2 = neg(rf.sideNormal1);
  rf.sideOffset1 = B2Math::dot(rf.sideNormal1, rf.v1);
  rf.sideOffset2 = B2Math::dot(rf.sideNormal2, rf.v2);

  int32_t np = clipSegmentToLine(clipPoints1, ie, rf.sideNormal1, rf.sideOffset1, rf.i1);
  // Too few points left means that the segment lies beyond the face's end; the manifold still has
  // no points.
  if (np < B2Settings::kManifoldCapacity) return;
  np = clipSegmentToLine(clipPoints2, clipPoints1, rf.sideNormal2, rf.sideOffset2, rf.i2);
  if (np < B2Settings::kManifoldCapacity) return;

  if (primary->type == Type::EDGE_A) {
    manifold.m_localPlaneNormal = rf.normal;
    manifold.m_localPoint = rf.v1;
  } else {
    // Taken from the untransformed polygon, because a face of B is described in B's frame, whereas
    // rf is in the edge's.
    manifold.m_localPlaneNormal = polygonB.m_normals[static_cast<size_t>(rf.i1)];
    manifold.m_localPoint = polygonB.m_vertices[static_cast<size_t>(rf.i1)];
  }

  int32_t pointCount = 0;
  for (size_t i = 0; i < 2; ++i) {
    temp.set(clipPoints2[i].v.x - rf.v1.x, clipPoints2[i].v.y - rf.v1.y);
    const double separation = B2Math::dot(rf.normal, temp);
    // Points within the two skins count as touching, so the result may hold none, one or two.
    if (separation <= m_radius) {
      auto& cp = manifold.m_points[static_cast<size_t>(pointCount)];
      const B2ContactID& cid = clipPoints2[i].id;
      if (primary->type == Type::EDGE_A) {
        // The point belongs to the incident body, so it goes back from the edge's frame to the
        // polygon's.
        cp.m_localPoint = *B2Math::mulXT(m_xf, clipPoints2[i].v);
        cp.m_id = cid;
      } else {
        // The incident body is the edge, whose frame the point is already in. The identifier's A
        // and B halves are exchanged because the polygon is the reference.
        cp.m_localPoint = clipPoints2[i].v;
        cp.m_id.typeA = cid.typeB;
        cp.m_id.typeB = cid.typeA;
        cp.m_id.indexA = cid.indexB;
        cp.m_id.indexB = cid.indexA;
      }
      ++pointCount;
    }
  }
  manifold.m_pointCount = pointCount;
}

// The separation is that of the polygon vertex lying deepest along m_normal: distances of 0.3 and
// -0.02 give -0.02. Reads m_front, m_normal and m_polygonB, so these must be set first. A polygon
// without vertices leaves the maximum value, which ends the collision.
void B2PolyAndEdgeContact::computeEdgeSeparation(EPAxis& axis) {
  axis.type = Type::EDGE_A;
  axis.index = m_front ? 0 : 1;
  axis.separation = B2Math::MAX_VALUE;
  for (int32_t i = 0; i < m_polygonB.count; ++i) {
    const B2Vec2& v = m_polygonB.vertices[static_cast<size_t>(i)];
    temp.set(v.x - m_v1->x, v.y - m_v1->y);
    const double s = B2Math::dot(m_normal, temp);
    if (s < axis.separation) axis.separation = s;
  }
}

// Looks for the polygon face that the edge penetrates least, that is, with the largest separation.
// A face's separation is the smaller of the distances of the edge's two ends from it. On a tie the
// earlier face stays.
void B2PolyAndEdgeContact::computePolygonSeparation(EPAxis& axis) {
  axis.type = Type::UNKNOWN;
  axis.index = -1;
  axis.separation = -B2Math::MAX_VALUE;
  perp.set(-m_normal.y, m_normal.x);
  for (int32_t i = 0; i < m_polygonB.count; ++i) {
    const auto k = static_cast<size_t>(i);
    n = neg(m_polygonB.normals[k]);
    const B2Vec2& v = m_polygonB.vertices[k];
    const double s1 = dotDiff(n, v, *m_v1);
    const double s2 = dotDiff(n, v, *m_v2);
    const double s = s1 < s2 ? s1 : s2;
    // A gap wider than the skins proves there is no contact, whatever the limits say, so this
    // comes before the limit test.
    if (s > m_radius) {
      axis.type = Type::EDGE_B;
      axis.index = i;
      axis.separation = s;
      return;
    }
    // perp tells towards which end n leans, and so which limit applies. With m_normal and the
    // limit both (0, -1), n = (0.6, -0.8) gives 0.8 - 1 = -0.2 and is skipped if the slop is
    // smaller than 0.2. With the limit (0, 1) it gives 0.8 + 1 = 1.8 and stays.
    if (B2Math::dot(n, perp) >= 0.0) {
      if (dotDiff(m_normal, n, m_upperLimit) < -B2Settings::b2_angularSlop) continue;
    } else {
      if (dotDiff(m_normal, n, m_lowerLimit) < -B2Settings::b2_angularSlop) continue;
    }
    if (s > axis.separation) {
      axis.type = Type::EDGE_B;
      axis.index = i;
      axis.separation = s;
    }
  }
}

// Keeps the part of a segment behind a line and returns how many points were written, at most two.
// vOut and vIn must be different pairs, since writing vOut[0] would otherwise destroy a vertex
// still to be read.
int32_t B2PolyAndEdgeContact::clipSegmentToLine(ClipVertices& vOut, const ClipVertices& vIn, const B2Vec2& normal,
                                                double offset, int32_t vertexIndexA) {
  int32_t numOut = 0;
  const double distance0 = B2Math::dot(normal, vIn[0].v) - offset;
  const double distance1 = B2Math::dot(normal, vIn[1].v) - offset;
  if (distance0 <= 0.0) vOut[static_cast<size_t>(numOut++)].set(vIn[0]);
  if (distance1 <= 0.0) vOut[static_cast<size_t>(numOut++)].set(vIn[1]);
  // One end is on each side, so exactly one was kept and the crossing point comes second.
  // Distances of 1 and -3 give interp = 1 / 4, a quarter of the way along. An end exactly on the
  // line is kept and needs no cut.
  if (distance0 * distance1 < 0.0) {
    const double interp = distance0 / (distance0 - distance1);
    ClipVertex& out = vOut[static_cast<size_t>(numOut)];
    out.v.set(vIn[0].v.x + interp * (vIn[1].v.x - vIn[0].v.x), vIn[0].v.y + interp * (vIn[1].v.y - vIn[0].v.y));
    out.id.indexA = vertexIndexA;
    out.id.indexB = vIn[0].id.indexB;
    out.id.typeA = B2ContactID::VERTEX;
    out.id.typeB = B2ContactID::FACE;
    ++numOut;
  }
  return numOut;
}

// Gives the transform from B's frame to A's. out must not be A, whose rotation is still read after
// out.R has been written.
void B2PolyAndEdgeContact::multiplyTransformsInverse(const B2Transform& A, const B2Transform& B, B2Transform& out) {
  mat.col1.set(B2Math::dot(A.R.col1, B.R.col1), B2Math::dot(A.R.col2, B.R.col1));
  mat.col2.set(B2Math::dot(A.R.col1, B.R.col2), B2Math::dot(A.R.col2, B.R.col2));
  temp2.set(B.position.x - A.position.x, B.position.y - A.position.y);
  out.R = mat;
  out.position.set(B2Math::dot(A.R.col1, temp2), B2Math::dot(A.R.col2, temp2));
}

void B2PolyAndEdgeContact::multiplyRotationsInverse(const B2Mat22& A, const B2Mat22& B, B2Mat22& out) {
  out = B2Math::mulTMM(A, B);
}

void B2PolyAndEdgeContact::multiplyRotationVector(const B2Mat22& R, const B2Vec2& v, B2Vec2& out) {
  out = B2Math::mulMV(R, v);
}

void B2PolyAndEdgeContact::multiplyRotationVectorInverse(const B2Mat22& R, const B2Vec2& v, B2Vec2& out) {
  out = B2Math::mulTMV(R, v);
}

void B2PolyAndEdgeContact::multiplyTransformVector(const B2Transform& T, const B2Vec2& v, B2Vec2& out) {
  out = B2Math::mulX(T, v);
}

DD_DEFINE_CLASS(B2PolyAndEdgeContact, "box2D.dynamics.contacts.B2PolyAndEdgeContact")

namespace {
// Two clip vertices by name: a list of two ClipVertex handles.
B2PolyAndEdgeContact::ClipVertices clipPairOf(const core::Dynamic& list) {
  // The entries go into a pair of their own, so clipping does not write to the list.
  auto* items = list.as<core::Array>();
  B2Settings::b2Assert(items && items->size() >= 2);
  return {common::ByName::valueOf<ClipVertex>((*items)[0]), common::ByName::valueOf<ClipVertex>((*items)[1])};
}
// The vertex pointers are null until a collision has run, and the separation steps dereference
// them.
void requireEvaluated(const B2PolyAndEdgeContact& c) {
  B2Settings::b2Assert(!edgebyname::vertex(c, c.m_v1).isNull() && !edgebyname::vertex(c, c.m_v2).isNull());
}
// A static pair as a list of two handles on the statics themselves.
core::Dynamic clipPairView(B2PolyAndEdgeContact::ClipVertices& pair) {
  auto out = core::make<core::Array>();
  for (ClipVertex& v : pair) out->push(common::ByName::staticView(v));
  return core::Dynamic(out);
}
}  // namespace

void B2PolyAndEdgeContact::registerClass() {
  using common::ByName;
  using C = B2PolyAndEdgeContact;
  using A = core::Args;
  using D = core::Dynamic;
  core::ClassBuilder<C> b(staticClass());
  b.parent<B2Contact>();
  edgebyname::registerShared(b);
  b.field("m_front", &C::m_front)
      .field("m_radius", &C::m_radius)
      .dynamicMethod("b2CollidePolyAndEdge",
                     [](C& c, A a) {
                       c.b2CollidePolyAndEdge(ByName::value<B2Manifold>(a, 0), ByName::object<B2EdgeShape>(a, 1),
                                              ByName::value<B2Transform>(a, 2), ByName::object<B2PolygonShape>(a, 3),
                                              ByName::value<B2Transform>(a, 4));
                       return D();
                     })
      // The two steps of the collider read the edge's vertices: by name they need an
      // evaluation of the edge the contact holds.
      .dynamicMethod("computeEdgeSeparation",
                     [](C& c, A a) {
                       requireEvaluated(c);
                       // The polygon and normal are still those of the last collision run by any
                       // contact, as they are static.
                       c.computeEdgeSeparation(ByName::value<EPAxis>(a, 0));
                       return D();
                     })
      .dynamicMethod("computePolygonSeparation", [](C& c, A a) {
        requireEvaluated(c);
        c.computePolygonSeparation(ByName::value<EPAxis>(a, 0));
        return D();
      });
  // Registered by address, so scripts reach the live working values and see them change with the
  // next collision.
  ByName::staticMember(b, "m_xf", &m_xf);
  ByName::staticMember(b, "temp", &temp);
  ByName::staticMember(b, "m_centroidB", &m_centroidB);
  ByName::staticMember(b, "m_lowerLimit", &m_lowerLimit);
  ByName::staticMember(b, "m_upperLimit", &m_upperLimit);
  ByName::staticMember(b, "m_polygonB", &m_polygonB);
  ByName::staticMember(b, "edgeAxis", &edgeAxis);
  ByName::staticMember(b, "polygonAxis", &polygonAxis);
  ByName::staticMember(b, "perp", &perp);
  ByName::staticMember(b, "n", &n);
  ByName::staticMember(b, "rf", &rf);
  ByName::staticMember(b, "mat", &mat);
  ByName::staticMember(b, "temp1", &temp1);
  ByName::staticMember(b, "temp2", &temp2);
  // The pairs of clip vertices: each a list of two handles on the statics.
  b.staticValue("ie", [] { return clipPairView(ie); })
      .staticValue("clipPoints1", [] { return clipPairView(clipPoints1); })
      .staticValue("clipPoints2", [] { return clipPairView(clipPoints2); });
  ByName::staticMember(b, "edge0", &edge0);
  ByName::staticMember(b, "edge1", &edge1);
  ByName::staticMember(b, "edge2", &edge2);
  ByName::staticMember(b, "m_normal", &m_normal);
  ByName::staticMember(b, "m_normal0", &m_normal0);
  ByName::staticMember(b, "m_normal1", &m_normal1);
  ByName::staticMember(b, "m_normal2", &m_normal2);
  b.staticFunction("create", [](A) { return D(create()); })
      .staticFunction("destroy", [](A) { return D(); })
      // vOut and vIn are lists of two clip vertices; the clipped points are copied
      // into vOut's.
      .staticFunction("clipSegmentToLine", [](A a) {
        // Both lists are read before anything is written, so a script may pass the same list
        // twice.
        ClipVertices in = clipPairOf(core::arg(a, 1));
        ClipVertices out = clipPairOf(core::arg(a, 0));
        const int32_t count = clipSegmentToLine(out, in, ByName::value<B2Vec2>(a, 2), ByName::num(a, 3),
                                                ByName::integer(a, 4));
        auto& target = *core::arg(a, 0).as<core::Array>();
        // Both entries are written whatever the count. Those that clipping did not fill get back
        // the value they came with.
        for (size_t i = 0; i < 2; ++i) target[i].as<common::ValueRef<ClipVertex>>()->value().set(out[i]);
        return D(count);
      });
}

}  // namespace box2D::dynamics::contacts
