/*
 * Finds the contact point between an edge and a circle by working out which part of the edge is
 * nearest to the circle's centre. evaluate hands the fixtures' shapes and transforms to
 * b2CollideEdgeAndCircle, which works in the edge's frame and writes at most one point to the
 * manifold. The scratch statics are shared by all instances, so collisions must run one at a time.
 * registerClass makes the collider and the statics reachable by name.
 */
#include "box2D/dynamics/contacts/B2EdgeAndCircleContact.h"

#include "box2D/collision/B2ContactID.h"
#include "box2D/collision/shapes/B2CircleShape.h"
#include "box2D/collision/shapes/B2EdgeShape.h"
#include "box2D/common/B2Settings.h"
#include "box2D/common/math/B2Math.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2Fixture.h"
#include "box2D/dynamics/contacts/EdgeContactByName.h"
#include "core/ClassBuilder.h"

namespace box2D::dynamics::contacts {

using collision::B2ContactID;
using collision::B2Manifold;
using collision::shapes::B2CircleShape;
using collision::shapes::B2EdgeShape;
using common::math::B2Mat22;
using common::math::B2Math;
using common::math::B2Transform;
using common::math::B2Vec2;

// Scratch values: a collision overwrites q, p, e and temp1, so what they hold lasts until the next
// one, whichever contact runs it.
B2Transform B2EdgeAndCircleContact::m_xf;
B2Vec2 B2EdgeAndCircleContact::q;
B2Vec2 B2EdgeAndCircleContact::p;
B2Vec2 B2EdgeAndCircleContact::e;
B2Vec2 B2EdgeAndCircleContact::temp1;
B2Vec2 B2EdgeAndCircleContact::temp2;
B2Vec2 B2EdgeAndCircleContact::m_centroidB;
B2Mat22 B2EdgeAndCircleContact::mat;

void B2EdgeAndCircleContact::reset(B2Fixture* fixtureA, B2Fixture* fixtureB) { B2Contact::reset(fixtureA, fixtureB); }

void B2EdgeAndCircleContact::evaluate() {
  B2Body* bodyA = m_fixtureA->m_body;
  B2Body* bodyB = m_fixtureB->m_body;
  b2CollideEdgeAndCircle(*m_manifold, shapeAs<B2EdgeShape>(m_fixtureA->m_shape.get()), bodyA->m_xf,
                         shapeAs<B2CircleShape>(m_fixtureB->m_shape.get()), bodyB->m_xf);
}

namespace {
// Describes an end vertex against the circle as two circles. The plane normal is zero because the
// direction follows from the two points, each in its own body's frame. indexA tells which end was
// hit, 0 or 1.
void writeVertexPoint(B2Manifold& manifold, const B2Vec2& point, int32_t indexA, const B2Vec2& circleCentre) {
  manifold.m_type = B2Manifold::e_circles;
  manifold.m_pointCount = 1;
  manifold.m_localPlaneNormal.setZero();
  manifold.m_localPoint = point;
  auto& mp = manifold.m_points[0];
  mp.m_id.set_key(0);
  mp.m_id.indexA = indexA;
  mp.m_id.indexB = 0;
  mp.m_id.typeA = B2ContactID::VERTEX;
  mp.m_id.typeB = B2ContactID::VERTEX;
  mp.m_localPoint = circleCentre;
}
}  // namespace

void B2EdgeAndCircleContact::b2CollideEdgeAndCircle(B2Manifold& manifold, const B2EdgeShape& edgeA,
                                                    const B2Transform& xfA, const B2CircleShape& circleB,
                                                    const B2Transform& xfB) {
  // Cleared first so that each early return below means no contact.
  manifold.m_pointCount = 0;
  temp1 = B2Math::mulX(xfB, circleB.m_p);
  q = *B2Math::mulXT(xfA, temp1);
  const B2Vec2& Q = q;

  // These point into edgeA and are good only as long as its vertices live.
  m_v0 = &edgeA.m_v0;
  m_v1 = edgeA.m_v1;
  m_v2 = edgeA.m_v2;
  m_v3 = &edgeA.m_v3;
  const B2Vec2& A = *m_v1;
  const B2Vec2& B = *m_v2;
  e.set(B.x - A.x, B.y - A.y);

  // u and v place Q along the edge, scaled by its squared length. For A = (0, 0), B = (4, 0) and Q
  // = (1, 1), u is 12 and v is 4, so further down p = (12 * A + 4 * B) / 16 = (1, 0).
  const double u = e.x * (B.x - Q.x) + e.y * (B.y - Q.y);
  const double v = e.x * (Q.x - A.x) + e.y * (Q.y - A.y);
  const double radius = edgeA.m_radius + circleB.m_radius;
  const double rr = radius * radius;

  if (v <= 0.0) {
    p = A;
    const double dx = Q.x - p.x, dy = Q.y - p.y;
    if (dx * dx + dy * dy > rr) return;
    // The previous edge takes the contact if the centre lies back along it from A. With A1 = (-4,
    // 0), A = (0, 0) and Q = (-1, 1), u1 is 4 * 1 = 4, so this edge reports nothing and the circle
    // is not counted twice.
    if (edgeA.m_hasVertex0) {
      const B2Vec2& A1 = *m_v0;
      const double e1x = A.x - A1.x, e1y = A.y - A1.y;
      const double u1 = e1x * (A.x - Q.x) + e1y * (A.y - Q.y);
      if (u1 > 0.0) return;
    }
    writeVertexPoint(manifold, p, 0, circleB.m_p);
    return;
  }

  if (u <= 0.0) {
    p = B;
    const double dx = Q.x - p.x, dy = Q.y - p.y;
    if (dx * dx + dy * dy > rr) return;
    // The same test at the far end, against the next edge.
    if (edgeA.m_hasVertex3) {
      const B2Vec2& B2 = *m_v3;
      const double e2x = B2.x - B.x, e2y = B2.y - B.y;
      const double v2 = e2x * (Q.x - B.x) + e2y * (Q.y - B.y);
      if (v2 > 0.0) return;
    }
    writeVertexPoint(manifold, p, 1, circleB.m_p);
    return;
  }

  const double den = e.x * e.x + e.y * e.y;
  // u + v equals den and both are positive here. An edge of zero length has v = 0 and has already
  // left through the first branch.
  common::B2Settings::b2Assert(den > 0.0);
  const double inv = 1.0 / den;
  p.set(inv * (u * A.x + v * B.x), inv * (u * A.y + v * B.y));
  const double dx = Q.x - p.x, dy = Q.y - p.y;
  if (dx * dx + dy * dy > rr) return;

  B2Vec2 n(-e.y, e.x);
  // The edge collides on both sides, so the normal is turned towards the circle. A centre exactly
  // on the line keeps the first direction.
  if (n.x * (Q.x - A.x) + n.y * (Q.y - A.y) < 0.0) n.set(-n.x, -n.y);
  n.normalize();

  manifold.m_type = B2Manifold::e_faceA;
  manifold.m_pointCount = 1;
  manifold.m_localPlaneNormal = n;
  manifold.m_localPoint = A;
  auto& mp = manifold.m_points[0];
  mp.m_id.set_key(0);
  mp.m_id.indexA = 0;
  mp.m_id.indexB = 0;
  mp.m_id.typeA = B2ContactID::FACE;
  mp.m_id.typeB = B2ContactID::VERTEX;
  mp.m_localPoint = circleB.m_p;
}

// out must not be A, because A.R is still read after out.R is written. It may be B, which has been
// read by then.
void B2EdgeAndCircleContact::multiplyTransformsInverse(const B2Transform& A, const B2Transform& B, B2Transform& out) {
  mat.col1.set(B2Math::dot(A.R.col1, B.R.col1), B2Math::dot(A.R.col2, B.R.col1));
  mat.col2.set(B2Math::dot(A.R.col1, B.R.col2), B2Math::dot(A.R.col2, B.R.col2));
  temp2.set(B.position.x - A.position.x, B.position.y - A.position.y);
  out.R = mat;
  out.position.set(B2Math::dot(A.R.col1, temp2), B2Math::dot(A.R.col2, temp2));
}

void B2EdgeAndCircleContact::multiplyRotationsInverse(const B2Mat22& A, const B2Mat22& B, B2Mat22& out) {
  out = B2Math::mulTMM(A, B);
}

void B2EdgeAndCircleContact::multiplyRotationVector(const B2Mat22& R, const B2Vec2& v, B2Vec2& out) {
  out = B2Math::mulMV(R, v);
}

void B2EdgeAndCircleContact::multiplyRotationVectorInverse(const B2Mat22& R, const B2Vec2& v, B2Vec2& out) {
  out = B2Math::mulTMV(R, v);
}

void B2EdgeAndCircleContact::multiplyTransformVector(const B2Transform& T, const B2Vec2& v, B2Vec2& out) {
  out = B2Math::mulX(T, v);
}

DD_DEFINE_CLASS(B2EdgeAndCircleContact, "box2D.dynamics.contacts.B2EdgeAndCircleContact")

void B2EdgeAndCircleContact::registerClass() {
  using common::ByName;
  using C = B2EdgeAndCircleContact;
  core::ClassBuilder<C> b(staticClass());
  b.parent<B2Contact>();
  edgebyname::registerShared(b);
  b.dynamicMethod("b2CollideEdgeAndCircle", [](C& c, core::Args a) {
    c.b2CollideEdgeAndCircle(ByName::value<B2Manifold>(a, 0), ByName::object<B2EdgeShape>(a, 1),
                             ByName::value<B2Transform>(a, 2), ByName::object<B2CircleShape>(a, 3),
                             ByName::value<B2Transform>(a, 4));
    return core::Dynamic();
  });
  ByName::staticMember(b, "m_xf", &m_xf);
  ByName::staticMember(b, "q", &q);
  ByName::staticMember(b, "p", &p);
  ByName::staticMember(b, "e", &e);
  ByName::staticMember(b, "temp1", &temp1);
  ByName::staticMember(b, "temp2", &temp2);
  ByName::staticMember(b, "m_centroidB", &m_centroidB);
  ByName::staticMember(b, "mat", &mat);
  b.staticFunction("create", [](core::Args) { return core::Dynamic(create()); })
      .staticFunction("destroy", [](core::Args) { return core::Dynamic(); });
}

}  // namespace box2D::dynamics::contacts
