// One constraint row over two bodies: a linear and an angular part for each. A plain
// value, used by the gear joint.
#pragma once

#include "box2D/common/math/B2Vec2.h"

namespace core {
class Class;
}

namespace box2D::dynamics::joints {

class B2Jacobian {
 public:
  // Reflection: registered by dotted name; scripts reach it through ValueRef handles.
  static core::Class& staticClass();
  static void registerClass();

  common::math::B2Vec2 linearA;
  double angularA = 0.0;
  common::math::B2Vec2 linearB;
  double angularB = 0.0;

  void setZero() {
    linearA.setZero();
    linearB.setZero();
    angularA = 0.0;
    angularB = 0.0;
  }
  void set(const common::math::B2Vec2& x1, double a1, const common::math::B2Vec2& x2, double a2) {
    linearA.setV(x1);
    linearB.setV(x2);
    angularA = a1;
    angularB = a2;
  }
  // The row applied to the velocities (x1, a1) and (x2, a2).
  double compute(const common::math::B2Vec2& x1, double a1, const common::math::B2Vec2& x2, double a2) const {
    return linearA.x * x1.x + linearA.y * x1.y + angularA * a1 + linearB.x * x2.x + linearB.y * x2.y +
           angularB * a2;
  }
};

}  // namespace box2D::dynamics::joints
