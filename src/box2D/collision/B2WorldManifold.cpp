/*
 * Turns a manifold's local data into a world normal and contact points. In the face cases one
 * shape supplies a reference plane and the other's points are measured against it; for circles the
 * line between the centres gives the normal. Each point is placed midway between the two surfaces,
 * radii included, and the normal runs from A to B in all three cases.
 */
#include "box2D/collision/B2WorldManifold.h"

#include <cmath>

#include "box2D/collision/B2Manifold.h"
#include "box2D/common/ByName.h"
#include "box2D/common/math/B2Math.h"
#include "core/Array.h"

namespace box2D::collision {

using common::math::B2Math;
using common::math::B2Transform;
using common::math::B2Vec2;

void B2WorldManifold::initialize(const B2Manifold& manifold, const B2Transform& xfA, double radiusA,
                                 const B2Transform& xfB, double radiusB) {
  if (manifold.m_pointCount == 0) return;
  reset();
  const int32_t count = manifold.pointCount();
  if (manifold.m_type == B2Manifold::e_faceB) {
    const B2Vec2 n = B2Math::mulMV(xfB.R, manifold.m_localPlaneNormal);
    const B2Vec2 q = B2Math::mulX(xfB, manifold.m_localPoint);
    // Here n points out of B's face, towards A, so the stored normal is its opposite. The loop
    // below still measures along n itself.
    m_normal.set(-n.x, -n.y);
    for (int32_t i = 0; i < count; ++i) {
      const B2Vec2 c = B2Math::mulX(xfA, manifold.m_points[static_cast<size_t>(i)].m_localPoint);
      const double s = 0.5 * (radiusB - ((c.x - q.x) * n.x + (c.y - q.y) * n.y) - radiusA);
      m_points[static_cast<size_t>(i)].set(c.x + s * n.x, c.y + s * n.y);
    }
  } else if (manifold.m_type == B2Manifold::e_faceA) {
    const B2Vec2 n = B2Math::mulMV(xfA.R, manifold.m_localPlaneNormal);
    const B2Vec2 q = B2Math::mulX(xfA, manifold.m_localPoint);
    m_normal = n;
    for (int32_t i = 0; i < count; ++i) {
      const B2Vec2 c = B2Math::mulX(xfB, manifold.m_points[static_cast<size_t>(i)].m_localPoint);
      // The bracket is the gap between A's surface and B's, measured along n, and half of it moves
      // c to the middle. With both radii 0.1 and c 0.1 from the plane, s = 0.5 * (0.1 - 0.1 - 0.1)
      // = -0.05; the surfaces lie at 0.1 and 0, and the point lands at 0.05.
      const double s = 0.5 * (radiusA - ((c.x - q.x) * n.x + (c.y - q.y) * n.y) - radiusB);
      m_points[static_cast<size_t>(i)].set(c.x + s * n.x, c.y + s * n.y);
    }
  } else if (manifold.m_type == B2Manifold::e_circles) {
    const B2Vec2 pA = B2Math::mulX(xfA, manifold.m_localPoint);
    // Circles meet in a single point, so only entry 0 is read and written.
    const B2Vec2 pB = B2Math::mulX(xfB, manifold.m_points[0].m_localPoint);
    const double dX = pB.x - pA.x, dY = pB.y - pA.y;
    const double d2 = dX * dX + dY * dY;
    // Coinciding centres give no direction and would divide by zero, so a fixed unit normal stands
    // in for them.
    if (d2 > 0.0) {
      const double d = std::sqrt(d2);
      m_normal.set(dX / d, dY / d);
    } else {
      m_normal.set(1.0, 0.0);
    }
    const double cAX = pA.x + radiusA * m_normal.x, cAY = pA.y + radiusA * m_normal.y;
    const double cBX = pB.x - radiusB * m_normal.x, cBY = pB.y - radiusB * m_normal.y;
    // Centres at (0, 0) and (3, 0) with radii 1 have facing surface points at x = 1 and x = 2,
    // which gives (1.5, 0).
    m_points[0].set(0.5 * (cAX + cBX), 0.5 * (cAY + cBY));
  }
}

}  // namespace box2D::collision

namespace box2D::collision {

namespace {
using HB2WorldManifold = common::ValueRef<B2WorldManifold>;
}  // namespace

core::Class& B2WorldManifold::staticClass() {
  static core::Class c{"box2D.collision.B2WorldManifold"};
  return c;
}

void B2WorldManifold::registerClass() {
  using H = HB2WorldManifold;
  using common::ByName;
  using D = core::Dynamic;
  using A = core::Args;
  core::ClassBuilder<H> b(staticClass());
  b.constructor([](A) -> core::Ref<core::Object> { return core::make<H>(); });
  ByName::member(b, "m_normal", &B2WorldManifold::m_normal);
  b.computed("m_points", [](const H& h) {
     auto list = core::make<core::Array>();
     // The loop takes each point by reference, so the entries are made from the record's own
     // points and not from loop copies; only the list is new on each read.
     for (auto& p : h->m_points) list->push(ByName::view(h, p));
     return D(list);
   })
      .dynamicMethod("reset", [](H& h, A) {
        h->reset();
        return D();
      })
      .dynamicMethod("initialize", [](H& h, A a) {
        // The arguments keep the order of the C++ method: each transform is followed by its
        // radius, hence positions 1 and 3 here and 2 and 4 below.
        const auto& manifold = ByName::value<B2Manifold>(a, 0);
        const auto& xfA = ByName::value<common::math::B2Transform>(a, 1);
        const auto& xfB = ByName::value<common::math::B2Transform>(a, 3);
        h->initialize(manifold, xfA, ByName::num(a, 2), xfB, ByName::num(a, 4));
        return D();
      })
      .dynamicMethod("getPoint", [](H& h, A) { return ByName::wrap(h->getPoint()); });
}

}  // namespace box2D::collision
