// The contact of two shapes in local coordinates: up to B2Settings::kManifoldCapacity points, the
// plane normal and point of the reference shape, and the kind. A plain value owning its
// points; colliders refill it in place.
#pragma once

#include <array>
#include <cstdint>

#include "box2D/collision/B2ManifoldPoint.h"
#include "box2D/common/B2Settings.h"
#include "box2D/common/math/B2Vec2.h"

namespace core {
class Class;
}

namespace box2D::collision {

class B2Manifold {
 public:
  // Reflection: the class registered under the dotted name (values reach scripts through ValueRef).
  static core::Class& staticClass();
  static void registerClass();

  static constexpr int32_t e_circles = 1;
  static constexpr int32_t e_faceA = 2;
  static constexpr int32_t e_faceB = 4;

  std::array<B2ManifoldPoint, common::B2Settings::kManifoldCapacity> m_points;
  common::math::B2Vec2 m_localPlaneNormal;
  common::math::B2Vec2 m_localPoint;
  int32_t m_type = 0;
  int32_t m_pointCount = 0;

  void reset() {
    for (auto& p : m_points) p.reset();
    m_localPlaneNormal.setZero();
    m_localPoint.setZero();
    m_type = 0;
    m_pointCount = 0;
  }
  // Takes every point (not only the valid ones), both vectors, the kind and the count.
  void set(const B2Manifold& other) {
    m_pointCount = other.m_pointCount;
    for (size_t i = 0; i < m_points.size(); ++i) m_points[i].set(other.m_points[i]);
    m_localPlaneNormal = other.m_localPlaneNormal;
    m_localPoint = other.m_localPoint;
    m_type = other.m_type;
  }
  B2Manifold copy() const {
    B2Manifold m;
    m.set(*this);
    return m;
  }
  // The number of valid points, kept within the array (a negative count acts as 0).
  int32_t pointCount() const {
    return m_pointCount < 0 ? 0 : (m_pointCount > common::B2Settings::kManifoldCapacity
                                       ? common::B2Settings::kManifoldCapacity
                                       : m_pointCount);
  }
};

}  // namespace box2D::collision
