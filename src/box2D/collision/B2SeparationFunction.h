// A separating axis or face chosen from the simplex a distance query left in its cache,
// and the separation of two proxies along it under given transforms. Refers to the two
// proxies of the current solve, which the caller owns.
#pragma once

#include <cstdint>

#include "box2D/common/math/B2Transform.h"
#include "box2D/common/math/B2Vec2.h"

#include "core/Object.h"
#include "core/Ref.h"

namespace core {
class Class;
}

namespace box2D::collision {

class B2DistanceProxy;
class B2SimplexCache;

class B2SeparationFunction {
 public:
  // Reflection: the class registered under the dotted name (values reach scripts through ValueRef).
  static core::Class& staticClass();
  static void registerClass();

  static constexpr int32_t e_points = 1;
  static constexpr int32_t e_faceA = 2;
  static constexpr int32_t e_faceB = 4;

  const B2DistanceProxy* m_proxyA = nullptr;
  const B2DistanceProxy* m_proxyB = nullptr;
  int32_t m_type = 0;
  common::math::B2Vec2 m_localPoint;
  common::math::B2Vec2 m_axis;

  // The cache's count must be 1 or 2.
  void initialize(const B2SimplexCache& cache, const B2DistanceProxy& proxyA,
                  const common::math::B2Transform& transformA, const B2DistanceProxy& proxyB,
                  const common::math::B2Transform& transformB);
  double evaluate(const common::math::B2Transform& transformA, const common::math::B2Transform& transformB) const;


  // Keeps alive the objects behind the pointers when they were set by name.
  core::Ref<core::Object> keepProxyA, keepProxyB;
};

}  // namespace box2D::collision
