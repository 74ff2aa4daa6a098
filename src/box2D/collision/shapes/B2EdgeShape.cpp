/*
 * Derives an edge's geometry from two end points held elsewhere and answers shape queries on it.
 * Both constructors end in build, which computes direction, length, normal, core vertices and
 * corner directions once; moving an end point later does not refresh them. Ray casts, bounds and
 * submerged area transform the raw end points on each call, while support and getFirstVertex work
 * on the core vertices. The chain setters replace the core and corner data of one end. The closing
 * part exposes the class by name.
 */
#include "box2D/collision/shapes/B2EdgeShape.h"

#include "box2D/collision/B2AABB.h"
#include "box2D/collision/B2RayCastInput.h"
#include "box2D/collision/B2RayCastOutput.h"
#include "box2D/collision/shapes/B2MassData.h"
#include "box2D/common/ByName.h"
#include "box2D/common/ValueRef.h"
#include "box2D/common/math/B2Math.h"

namespace box2D::collision::shapes {

using common::B2Settings;
using common::ValueRef;
using common::math::B2Math;
using common::math::B2Transform;
using common::math::B2Vec2;

B2EdgeShape::B2EdgeShape(B2Vec2* v1, core::Ref<core::Object> owner1, B2Vec2* v2, core::Ref<core::Object> owner2)
    : m_v1(v1), m_v2(v2), m_v1Owner(std::move(owner1)), m_v2Owner(std::move(owner2)) {
  // Checked ahead of build, which dereferences both pointers.
  B2Settings::b2Assert(v1 != nullptr && v2 != nullptr);
  build();
}

B2EdgeShape::B2EdgeShape(const B2Vec2& v1, const B2Vec2& v2) {
  // The end pointers aim into the two handles, so the handles must be stored as owners or the
  // pointers would dangle once this constructor returns.
  auto a = core::make<ValueRef<B2Vec2>>(v1);
  auto b = core::make<ValueRef<B2Vec2>>(v2);
  m_v1 = a->get();
  m_v2 = b->get();
  m_v1Owner = a;
  m_v2Owner = b;
  build();
}

// For v1 (0, 0) and v2 (3, 4) the direction is (0.6, 0.8), the length 5 and the normal (0.8,
// -0.6), which is the direction turned clockwise.
void B2EdgeShape::build() {
  m_type = e_edgeShape;
  m_direction.set(m_v2->x - m_v1->x, m_v2->y - m_v1->y);
  m_length = m_direction.normalize();
  m_normal.set(m_direction.y, -m_direction.x);
  const double s = B2Settings::b2_toiSlop;
  // Each core vertex lies s behind the edge, against the normal, and s inwards along it. With the
  // direction (0.6, 0.8), m_coreV1 is v1 + (-0.2s, 1.4s) and m_coreV2 is v2 + (-1.4s, -0.2s).
  m_coreV1.set(-s * (m_normal.x - m_direction.x) + m_v1->x, -s * (m_normal.y - m_direction.y) + m_v1->y);
  m_coreV2.set(-s * (m_normal.x + m_direction.x) + m_v2->x, -s * (m_normal.y + m_direction.y) + m_v2->y);
  // Corner directions for an edge without neighbours; setPrevEdge and setNextEdge overwrite them.
  m_cornerDir1 = m_normal;
  m_cornerDir2.set(-m_normal.x, -m_normal.y);
}

// The copy shares the end point storage, so a moved point shows in both edges. Its core vertices
// and corner directions come fresh from build, and it starts without chain links.
core::Ref<B2Shape> B2EdgeShape::copy() const {
  auto e = core::make<B2EdgeShape>(m_v1, m_v1Owner, m_v2, m_v2Owner);
  e->B2Shape::set(*this);
  e->m_v0 = m_v0;
  e->m_v3 = m_v3;
  e->m_hasVertex0 = m_hasVertex0;
  e->m_hasVertex3 = m_hasVertex3;
  return e;
}

// A segment encloses nothing, so no point counts as inside.
bool B2EdgeShape::testPoint(const B2Transform&, const B2Vec2&) const { return false; }

// Solves for the crossing of the ray with the edge's line, keeping both parameters scaled by denom
// until a hit is certain. For an edge from (0, 0) to (4, 0) and a ray from (1, -2) to (1, 2),
// denom is 16, a is 8 and mu2 is 4: the hit is at fraction 0.5, a quarter of the way along the
// edge, with normal (0, -1).
bool B2EdgeShape::rayCast(B2RayCastOutput& output, const B2RayCastInput& input, const B2Transform& xf) const {
  const double k_slop = 100.0 * B2Math::MIN_VALUE;
  const double rX = input.p2.x - input.p1.x, rY = input.p2.y - input.p1.y;
  const B2Vec2 w1 = B2Math::mulX(xf, *m_v1);
  const B2Vec2 w2 = B2Math::mulX(xf, *m_v2);
  // Left unnormalised, so its length is that of the edge; the square root is taken only on a hit.
  const double nX = w2.y - w1.y, nY = -(w2.x - w1.x);
  const double denom = -(rX * nX + rY * nY);
  // Past this line denom is positive, so the scaled comparisons keep their direction and the
  // division is defined. An edge of zero length has denom 0 and leaves here too.
  if (denom <= k_slop) return false;  // travelling along or away from the normal
  const double bX = input.p1.x - w1.x, bY = input.p1.y - w1.y;
  const double a = bX * nX + bY * nY;
  // A negative value means the ray starts behind the edge; the upper bound is maxFraction without
  // dividing.
  if (a < 0.0 || a > input.maxFraction * denom) return false;
  const double mu2 = -rX * bY + rY * bX;
  // The slop widens the range at the first end only; at the second the limit is exact.
  if (mu2 < -k_slop * denom || mu2 > denom) return false;  // beyond an end of the edge
  output.fraction = a / denom;
  const double nLen = std::sqrt(nX * nX + nY * nY);
  output.normal.set(nX / nLen, nY / nLen);
  return true;
}

// The bare segment is bounded without adding m_radius, so a horizontal edge gives a box of zero
// height.
void B2EdgeShape::computeAABB(B2AABB& aabb, const B2Transform& xf) const {
  const B2Vec2 w1 = B2Math::mulX(xf, *m_v1);
  const B2Vec2 w2 = B2Math::mulX(xf, *m_v2);
  aabb.lowerBound.set(B2Math::min(w1.x, w2.x), B2Math::min(w1.y, w2.y));
  aabb.upperBound.set(B2Math::max(w1.x, w2.x), B2Math::max(w1.y, w2.y));
}

// An edge has no area, so density is ignored and the centre is simply the first end point in local
// coordinates.
void B2EdgeShape::computeMass(B2MassData& massData, double) const {
  massData.mass = 0.0;
  massData.center = *m_v1;
  massData.I = 0.0;
}

double B2EdgeShape::computeSubmergedArea(const B2Vec2& normal, double offset, const B2Transform& xf,
                                         B2Vec2& c) const {
  // Shared apex for the triangles of an outline, which is why it depends on the surface alone and
  // not on this edge.
  const B2Vec2 base(normal.x * offset, normal.y * offset);
  B2Vec2 p = B2Math::mulX(xf, *m_v1);
  B2Vec2 q = B2Math::mulX(xf, *m_v2);
  // Signed distance from the surface: positive is dry, negative is submerged.
  const double d1 = B2Math::dot(normal, p) - offset;
  const double d2 = B2Math::dot(normal, q) - offset;
  if (d1 > 0.0) {
    if (d2 > 0.0) return 0.0;  // dry
    // Moves the dry end to the surface crossing. With d1 = 1 and d2 = -3 the weights are 3/4 for p
    // and 1/4 for q.
    p.x = -d2 / (d1 - d2) * p.x + d1 / (d1 - d2) * q.x;
    p.y = -d2 / (d1 - d2) * p.y + d1 / (d1 - d2) * q.y;
  } else if (d2 > 0.0) {
    // The same cut for the other end: d1 = -3 and d2 = 1 weigh p by 1/4 and q by 3/4.
    q.x = -d2 / (d1 - d2) * p.x + d1 / (d1 - d2) * q.x;
    q.y = -d2 / (d1 - d2) * p.y + d1 / (d1 - d2) * q.y;
  }
  // Centroid of this one triangle, to be weighted by the signed area when edges are summed. The
  // dry return above leaves c unwritten.
  c.x = (base.x + p.x + q.x) / 3.0;
  c.y = (base.y + p.y + q.y) / 3.0;
  // The sign follows the order of the ends. With base (0, 0), p (-1, -2) and q (1, -2) the result
  // is 2; swapping p and q gives -2.
  return 0.5 * ((p.x - base.x) * (q.y - base.y) - (p.y - base.y) * (q.x - base.x));
}

// Returns the core vertex, not the end point m_v1.
B2Vec2 B2EdgeShape::getFirstVertex(const B2Transform& xf) const { return B2Math::mulX(xf, m_coreV1); }

// The result refers to a member that the next call overwrites, so copy it before asking again. On
// a tie the second core vertex wins.
B2Vec2& B2EdgeShape::support(const B2Transform& xf, double dX, double dY) {
  const B2Vec2 v1 = B2Math::mulX(xf, m_coreV1);
  const B2Vec2 v2 = B2Math::mulX(xf, m_coreV2);
  if (v1.x * dX + v1.y * dY > v2.x * dX + v2.y * dY)
    s_supportVec = v1;
  else
    s_supportVec = v2;
  return s_supportVec;
}

// Changes this edge's side of the link only; the neighbour needs its own setNextEdge call. A null
// edge still stores the core and corner values passed with it.
void B2EdgeShape::setPrevEdge(core::Ref<B2EdgeShape> edge, const B2Vec2& core, const B2Vec2& cornerDir, bool convex) {
  m_prevEdge = std::move(edge);
  m_coreV1 = core;
  m_cornerDir1 = cornerDir;
  m_cornerConvex1 = convex;
}

// Counterpart for the m_v2 end, leaving the data at the m_v1 end alone.
void B2EdgeShape::setNextEdge(core::Ref<B2EdgeShape> edge, const B2Vec2& core, const B2Vec2& cornerDir, bool convex) {
  m_nextEdge = std::move(edge);
  m_coreV2 = core;
  m_cornerDir2 = cornerDir;
  m_cornerConvex2 = convex;
}

namespace {
using common::ByName;
using D = core::Dynamic;
using A = core::Args;
using E = B2EdgeShape;

// An end point given by name: the handle's storage, kept alive through the handle.
std::pair<B2Vec2*, core::Ref<core::Object>> endPoint(A a, size_t i) {
  ByName::value<B2Vec2>(a, i);
  core::Ref<ValueRef<B2Vec2>> h = core::arg(a, i).asRef<ValueRef<B2Vec2>>();
  if (!h->isStable()) h = core::make<ValueRef<B2Vec2>>(h->value());  // storage that may move: a copy
  // Taken after the possible swap above, so that the pointer and the returned owner belong to the
  // same handle.
  B2Vec2* p = h->get();
  return {p, core::Ref<core::Object>(h)};
}
// The getters receive a const edge while the view takes a mutable vector, hence the cast.
D own(const E& e, const B2Vec2& v) { return ByName::view(e, const_cast<B2Vec2&>(v)); }
}  // namespace

DD_DEFINE_CLASS(B2EdgeShape, "box2D.collision.shapes.B2EdgeShape")

void B2EdgeShape::registerClass() {
  // The end points and s_supportVec are registered without a setter. Setting a derived vector by
  // name stores just that vector: build is not run again, and setting a ghost vertex does not
  // raise its flag.
  core::ClassBuilder<E>(staticClass())
      .parent<B2Shape>()
      .constructor([](A a) -> core::Ref<core::Object> {
        auto [v1, owner1] = endPoint(a, 0);
        auto [v2, owner2] = endPoint(a, 1);
        return core::make<E>(v1, std::move(owner1), v2, std::move(owner2));
      })
      .computed("s_supportVec", [](const E& e) { return own(e, e.s_supportVec); })
      .computed("m_v1", [](const E& e) { return own(e, *e.m_v1); })
      .computed("m_v2", [](const E& e) { return own(e, *e.m_v2); })
      .computed(
          "m_v0", [](const E& e) { return own(e, e.m_v0); }, [](E& e, D v) { e.m_v0 = ByName::valueOf<B2Vec2>(v); })
      .computed(
          "m_v3", [](const E& e) { return own(e, e.m_v3); }, [](E& e, D v) { e.m_v3 = ByName::valueOf<B2Vec2>(v); })
      .field("m_hasVertex0", &E::m_hasVertex0)
      .field("m_hasVertex3", &E::m_hasVertex3)
      .computed(
          "m_coreV1", [](const E& e) { return own(e, e.m_coreV1); },
          [](E& e, D v) { e.m_coreV1 = ByName::valueOf<B2Vec2>(v); })
      .computed(
          "m_coreV2", [](const E& e) { return own(e, e.m_coreV2); },
          [](E& e, D v) { e.m_coreV2 = ByName::valueOf<B2Vec2>(v); })
      .field("m_length", &E::m_length)
      .computed(
          "m_normal", [](const E& e) { return own(e, e.m_normal); },
          [](E& e, D v) { e.m_normal = ByName::valueOf<B2Vec2>(v); })
      .computed(
          "m_direction", [](const E& e) { return own(e, e.m_direction); },
          [](E& e, D v) { e.m_direction = ByName::valueOf<B2Vec2>(v); })
      .computed(
          "m_cornerDir1", [](const E& e) { return own(e, e.m_cornerDir1); },
          [](E& e, D v) { e.m_cornerDir1 = ByName::valueOf<B2Vec2>(v); })
      .computed(
          "m_cornerDir2", [](const E& e) { return own(e, e.m_cornerDir2); },
          [](E& e, D v) { e.m_cornerDir2 = ByName::valueOf<B2Vec2>(v); })
      .field("m_cornerConvex1", &E::m_cornerConvex1)
      .field("m_cornerConvex2", &E::m_cornerConvex2)
      .field("m_nextEdge", &E::m_nextEdge)
      .field("m_prevEdge", &E::m_prevEdge)
      .method("getLength", &E::getLength)
      .dynamicMethod("getVertex1", [](E& e, A) { return own(e, *e.m_v1); })
      .dynamicMethod("getVertex2", [](E& e, A) { return own(e, *e.m_v2); })
      .dynamicMethod("getCoreVertex1", [](E& e, A) { return own(e, e.m_coreV1); })
      .dynamicMethod("getCoreVertex2", [](E& e, A) { return own(e, e.m_coreV2); })
      .dynamicMethod("getNormalVector", [](E& e, A) { return own(e, e.m_normal); })
      .dynamicMethod("getDirectionVector", [](E& e, A) { return own(e, e.m_direction); })
      .dynamicMethod("getCorner1Vector", [](E& e, A) { return own(e, e.m_cornerDir1); })
      .dynamicMethod("getCorner2Vector", [](E& e, A) { return own(e, e.m_cornerDir2); })
      .method("corner1IsConvex", &E::corner1IsConvex)
      .method("corner2IsConvex", &E::corner2IsConvex)
      .dynamicMethod("getNextEdge", [](E& e, A) { return D(e.m_nextEdge); })
      .dynamicMethod("getPrevEdge", [](E& e, A) { return D(e.m_prevEdge); })
      .dynamicMethod("getFirstVertex",
                     [](E& e, A a) { return ByName::wrap(e.getFirstVertex(ByName::value<B2Transform>(a, 0))); })
      .dynamicMethod("support", [](E& e, A a) {
        // Hands on s_supportVec itself, so a later support call changes what it holds.
        return own(e, e.support(ByName::value<B2Transform>(a, 0), ByName::num(a, 1), ByName::num(a, 2)));
      })
      .dynamicMethod("setPrevEdge", [](E& e, A a) {
        const B2Vec2& core = ByName::value<B2Vec2>(a, 1);
        const B2Vec2& dir = ByName::value<B2Vec2>(a, 2);
        // The local named core does not hide the namespace here, because a name before :: is
        // looked up only among namespaces, types and templates.
        e.setPrevEdge(core::arg(a, 0).asRef<E>(), core, dir, ByName::flag(a, 3));
        return D();
      })
      .dynamicMethod("setNextEdge", [](E& e, A a) {
        const B2Vec2& core = ByName::value<B2Vec2>(a, 1);
        const B2Vec2& dir = ByName::value<B2Vec2>(a, 2);
        e.setNextEdge(core::arg(a, 0).asRef<E>(), core, dir, ByName::flag(a, 3));
        return D();
      });
}

}  // namespace box2D::collision::shapes
