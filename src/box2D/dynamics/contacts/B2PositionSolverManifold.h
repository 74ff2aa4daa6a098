// The current world normal, points and separations of a contact constraint, computed by
// the position pass from the bodies' present transforms. A plain value used as scratch.
#pragma once

#include <array>
#include <cmath>

#include "box2D/collision/B2Manifold.h"
#include "box2D/common/B2Settings.h"
#include "box2D/common/math/B2Math.h"
#include "box2D/common/math/B2Transform.h"
#include "box2D/common/math/B2Vec2.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/contacts/B2ContactConstraint.h"

namespace core {
class Class;
}

namespace box2D::dynamics::contacts {

class B2PositionSolverManifold {
 public:
  // Reflection: the class registered under the dotted name (reached through ValueRef handles).
  static core::Class& staticClass();
  static void registerClass();

  common::math::B2Vec2 m_normal;
  std::array<common::math::B2Vec2, common::B2Settings::kManifoldCapacity> m_points;
  std::array<double, common::B2Settings::kManifoldCapacity> m_separations{};

  // Fails the assertion for a constraint without points. In line: the position pass
  // runs it for every contact in every pass, and keeps the result in registers.
  void initialize(const B2ContactConstraint& cc);

 private:
  // The face's world normal, and each clip point of the other body with its separation from
  // the face's plane.
  void clipOnFace(const B2ContactConstraint& cc, const common::math::B2Transform& face,
                  const common::math::B2Transform& other, int32_t count);
};

inline void B2PositionSolverManifold::clipOnFace(const B2ContactConstraint& cc, const common::math::B2Transform& face,
                                                 const common::math::B2Transform& other, int32_t count) {
  m_normal = common::math::B2Math::mulMV(face.R, cc.localPlaneNormal);
  const common::math::B2Vec2 planePoint = common::math::B2Math::mulX(face, cc.localPoint);
  for (int32_t i = 0; i < count; ++i) {
    const auto k = static_cast<size_t>(i);
    const common::math::B2Vec2 clipPoint = common::math::B2Math::mulX(other, cc.points[k].localPoint);
    m_separations[k] =
        (clipPoint.x - planePoint.x) * m_normal.x + (clipPoint.y - planePoint.y) * m_normal.y - cc.radius;
    m_points[k] = clipPoint;
  }
}

inline void B2PositionSolverManifold::initialize(const B2ContactConstraint& cc) {
  common::B2Settings::b2Assert(cc.pointCount > 0);
  const auto& xfA = cc.bodyA->m_xf;
  const auto& xfB = cc.bodyB->m_xf;
  const int32_t count = cc.pointCount < 2 ? cc.pointCount : 2;
  switch (cc.type) {
    case collision::B2Manifold::e_circles: {
      const common::math::B2Vec2 pointA = common::math::B2Math::mulX(xfA, cc.localPoint);
      const common::math::B2Vec2 pointB = common::math::B2Math::mulX(xfB, cc.points[0].localPoint);
      const common::math::B2Vec2 d(pointB.x - pointA.x, pointB.y - pointA.y);
      const double dd = d.x * d.x + d.y * d.y;
      if (dd > 0.0) {
        const double len = std::sqrt(dd);
        m_normal.set(d.x / len, d.y / len);
      } else {
        m_normal.set(1.0, 0.0);
      }
      m_points[0].set(0.5 * (pointA.x + pointB.x), 0.5 * (pointA.y + pointB.y));
      m_separations[0] = d.x * m_normal.x + d.y * m_normal.y - cc.radius;
      break;
    }
    case collision::B2Manifold::e_faceA:
      clipOnFace(cc, xfA, xfB, count);
      break;
    case collision::B2Manifold::e_faceB:
      // The face is B's: the normal found points from B to A, and turns to point from A to B.
      clipOnFace(cc, xfB, xfA, count);
      m_normal.set(-m_normal.x, -m_normal.y);
      break;
    default:
      break;
  }
}

}  // namespace box2D::dynamics::contacts
