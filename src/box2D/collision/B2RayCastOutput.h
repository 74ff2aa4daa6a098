// The result record of every ray cast: the unit normal of the surface hit (against the
// ray) and where on the segment the hit lies. A plain value.
#pragma once

#include "box2D/common/math/B2Vec2.h"

namespace core {
class Class;
}

namespace box2D::collision {

class B2RayCastOutput {
 public:
  // Reflection: the class registered under the dotted name (values reach scripts through ValueRef).
  static core::Class& staticClass();
  static void registerClass();

  common::math::B2Vec2 normal;
  double fraction = 0.0;
};

}  // namespace box2D::collision
