// The result of one distance query: the closest points on A and B in world coordinates,
// their distance and the number of support steps. A plain value.
#pragma once

#include <cstdint>

#include "box2D/common/math/B2Vec2.h"

namespace core {
class Class;
}

namespace box2D::collision {

class B2DistanceOutput {
 public:
  // Reflection: the class registered under the dotted name (values reach scripts through ValueRef).
  static core::Class& staticClass();
  static void registerClass();

  common::math::B2Vec2 pointA;
  common::math::B2Vec2 pointB;
  double distance = 0.0;
  int32_t iterations = 0;

};

}  // namespace box2D::collision
