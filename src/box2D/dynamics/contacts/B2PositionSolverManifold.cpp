/*
 * Turns a constraint's body-local points and normal into a world normal directed from body A to
 * body B, plus contact points and separations. Circles measure between two points, while the face
 * kinds measure the other body's clip points against a plane carried by the face's body.
 * Transforms are read on every call, so results go stale once either body moves.
 */
#include "box2D/dynamics/contacts/B2PositionSolverManifold.h"

#include <cmath>

#include "box2D/collision/B2Manifold.h"
#include "box2D/common/math/B2Math.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/contacts/B2ContactConstraint.h"

namespace box2D::dynamics::contacts {

using collision::B2Manifold;
using common::math::B2Math;
using common::math::B2Vec2;

void B2PositionSolverManifold::initialize(const B2ContactConstraint& cc) {
  common::B2Settings::b2Assert(cc.pointCount > 0);
  const auto& xfA = cc.bodyA->m_xf;
  const auto& xfB = cc.bodyB->m_xf;
  const int32_t count = cc.pointCount < 2 ? cc.pointCount : 2;
  switch (cc.type) {
    case B2Manifold::e_circles: {
      const B2Vec2 pointA = B2Math::mulX(xfA, cc.localPoint);
      const B2Vec2 pointB = B2Math::mulX(xfB, cc.points[0].localPoint);
      const B2Vec2 d(pointB.x - pointA.x, pointB.y - pointA.y);
      const double dd = d.x * d.x + d.y * d.y;
      // Coinciding points give no direction and would divide by zero; the x axis stands in, and
      // the separation becomes minus the radius.
      if (dd > 0.0) {
        const double len = std::sqrt(dd);
        m_normal.set(d.x / len, d.y / len);
      } else {
        m_normal.set(1.0, 0.0);
      }
      m_points[0].set(0.5 * (pointA.x + pointB.x), 0.5 * (pointA.y + pointB.y));
      // Points (0,0) and (3,4) with radius 6 give normal (0.6,0.8) and separation 5 - 6 = -1, an
      // overlap.
      m_separations[0] = d.x * m_normal.x + d.y * m_normal.y - cc.radius;
      break;
    }
    case B2Manifold::e_faceA: {
      m_normal = B2Math::mulMV(xfA.R, cc.localPlaneNormal);
      const B2Vec2 planePoint = B2Math::mulX(xfA, cc.localPoint);
      for (int32_t i = 0; i < count; ++i) {
        const auto k = static_cast<size_t>(i);
        const B2Vec2 clipPoint = B2Math::mulX(xfB, cc.points[k].localPoint);
        m_separations[k] = (clipPoint.x - planePoint.x) * m_normal.x + (clipPoint.y - planePoint.y) * m_normal.y -
                           cc.radius;
        m_points[k] = clipPoint;
      }
      break;
    }
    case B2Manifold::e_faceB: {
      m_normal = B2Math::mulMV(xfB.R, cc.localPlaneNormal);
      const B2Vec2 planePoint = B2Math::mulX(xfB, cc.localPoint);
      for (int32_t i = 0; i < count; ++i) {
        const auto k = static_cast<size_t>(i);
        const B2Vec2 clipPoint = B2Math::mulX(xfA, cc.points[k].localPoint);
        m_separations[k] = (clipPoint.x - planePoint.x) * m_normal.x + (clipPoint.y - planePoint.y) * m_normal.y -
                           cc.radius;
        m_points[k] = clipPoint;
      }
      // Flipped only after the loop, since the separations are measured along B's own face normal;
      // flipping earlier would negate each plane distance.
      m_normal.set(-m_normal.x, -m_normal.y);
      break;
    }
    // An unmatched type leaves the previous normal, points and separations in place.
    default:
      break;
  }
}

}  // namespace box2D::dynamics::contacts
