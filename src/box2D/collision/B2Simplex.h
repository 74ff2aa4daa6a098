// The simplex of up to three Minkowski-difference points that the distance routine moves
// towards the origin. A plain value owning its three vertices.
#pragma once

#include <cstdint>

#include "box2D/collision/B2SimplexVertex.h"
#include "box2D/common/math/B2Transform.h"
#include "box2D/common/math/B2Vec2.h"

namespace core {
class Class;
}

namespace box2D::collision {

class B2DistanceProxy;
class B2SimplexCache;

class B2Simplex {
 public:
  // Reflection: the class registered under the dotted name (values reach scripts through ValueRef).
  static core::Class& staticClass();
  static void registerClass();

  B2SimplexVertex m_v1;
  B2SimplexVertex m_v2;
  B2SimplexVertex m_v3;
  int32_t m_count = 0;

  // Vertex i of m_v1, m_v2, m_v3 (the list in that order).
  B2SimplexVertex& vertex(int32_t i) { return i == 0 ? m_v1 : (i == 1 ? m_v2 : m_v3); }

  void readCache(const B2SimplexCache& cache, const B2DistanceProxy& proxyA,
                 const common::math::B2Transform& transformA, const B2DistanceProxy& proxyB,
                 const common::math::B2Transform& transformB);
  void writeCache(B2SimplexCache& cache) const;
  common::math::B2Vec2 getSearchDirection() const;
  common::math::B2Vec2 getClosestPoint() const;
  void getWitnessPoints(common::math::B2Vec2& pA, common::math::B2Vec2& pB) const;
  double getMetric() const;
  void solve2();
  void solve3();

};

}  // namespace box2D::collision
