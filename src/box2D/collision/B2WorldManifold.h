// The world-space normal (from shape A to shape B) and contact points of a manifold under
// the two shapes' transforms and radii. A plain value that initialize overwrites; whoever
// keeps a normal or point copies it.
#pragma once

#include <array>

#include "box2D/common/B2Settings.h"
#include "box2D/common/math/B2Transform.h"
#include "box2D/common/math/B2Vec2.h"

namespace core {
class Class;
}

namespace box2D::collision {

class B2Manifold;

class B2WorldManifold {
 public:
  // Reflection: the class registered under the dotted name (values reach scripts through ValueRef).
  static core::Class& staticClass();
  static void registerClass();

  common::math::B2Vec2 m_normal;
  std::array<common::math::B2Vec2, common::B2Settings::kManifoldCapacity> m_points;

  void reset() {
    m_normal.setZero();
    for (auto& p : m_points) p.setZero();
  }
  // A manifold without points leaves this record as it was; otherwise the normal and the
  // points are recomputed and entries beyond the point count are (0, 0).
  void initialize(const B2Manifold& manifold, const common::math::B2Transform& xfA, double radiusA,
                  const common::math::B2Transform& xfB, double radiusB);
  // The midpoint of world points 0 and 1.
  common::math::B2Vec2 getPoint() const {
    return common::math::B2Vec2((m_points[0].x + m_points[1].x) * 0.5, (m_points[0].y + m_points[1].y) * 0.5);
  }
};

}  // namespace box2D::collision
