// The record into which shapes write their mass properties: mass, centre of mass in the
// shape's frame and rotational inertia about the local origin. A plain value.
#pragma once

#include "box2D/common/math/B2Vec2.h"

namespace core {
class Class;
}

namespace box2D::collision::shapes {

class B2MassData {
 public:
  // Reflection: the class registered under the dotted name (values reach scripts through ValueRef).
  static core::Class& staticClass();
  static void registerClass();

  double mass = 0.0;
  common::math::B2Vec2 center;
  double I = 0.0;
};

}  // namespace box2D::collision::shapes
