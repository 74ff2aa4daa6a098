// One point of the distance routine's simplex: the support points on A and B, their
// difference, its barycentric weight and the proxy vertex indices. A plain value.
#pragma once

#include <cstdint>

#include "box2D/common/math/B2Vec2.h"

namespace core {
class Class;
}

namespace box2D::collision {

class B2SimplexVertex {
 public:
  // Reflection: the class registered under the dotted name (values reach scripts through ValueRef).
  static core::Class& staticClass();
  static void registerClass();

  common::math::B2Vec2 wA;
  common::math::B2Vec2 wB;
  common::math::B2Vec2 w;  // wB - wA
  double a = 0.0;
  int32_t indexA = 0;
  int32_t indexB = 0;

  void set(const B2SimplexVertex& other) { *this = other; }

};

}  // namespace box2D::collision
