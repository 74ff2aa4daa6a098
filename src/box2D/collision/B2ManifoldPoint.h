// One point of a contact manifold: the point in the frame its manifold's type names, the
// impulses the solver accumulated for it and its feature identifier. A plain value.
#pragma once

#include "box2D/collision/B2ContactID.h"
#include "box2D/common/math/B2Vec2.h"

namespace core {
class Class;
}

namespace box2D::collision {

class B2ManifoldPoint {
 public:
  // Reflection: the class registered under the dotted name (values reach scripts through ValueRef).
  static core::Class& staticClass();
  static void registerClass();

  common::math::B2Vec2 m_localPoint;
  double m_normalImpulse = 0.0;
  double m_tangentImpulse = 0.0;
  B2ContactID m_id;

  void reset() {
    m_localPoint.setZero();
    m_normalImpulse = 0.0;
    m_tangentImpulse = 0.0;
    m_id.set_key(0);
  }
  void set(const B2ManifoldPoint& other) {
    m_localPoint = other.m_localPoint;
    m_normalImpulse = other.m_normalImpulse;
    m_tangentImpulse = other.m_tangentImpulse;
    m_id.set(other.m_id);
  }
};

}  // namespace box2D::collision
