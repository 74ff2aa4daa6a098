// One point of a contact constraint: where it lies relative to both centres of mass, its
// accumulated impulses and the effective masses and restitution bias. A plain value.
#pragma once

#include "box2D/common/math/B2Vec2.h"

namespace core {
class Class;
}

namespace box2D::dynamics::contacts {

class B2ContactConstraintPoint {
 public:
  // Reflection: the class registered under the dotted name (reached through ValueRef handles).
  static core::Class& staticClass();
  static void registerClass();

  common::math::B2Vec2 localPoint;
  common::math::B2Vec2 rA;
  common::math::B2Vec2 rB;
  double normalImpulse = 0.0;
  double tangentImpulse = 0.0;
  double normalMass = 0.0;
  double tangentMass = 0.0;
  double equalizedMass = 0.0;
  double velocityBias = 0.0;
};

}  // namespace box2D::dynamics::contacts
