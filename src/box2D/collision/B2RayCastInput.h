// The argument record of every ray cast: the segment from p1 to p2, of which the part
// up to maxFraction of its length is considered. A plain value.
#pragma once

#include "box2D/common/math/B2Vec2.h"

namespace core {
class Class;
}

namespace box2D::collision {

class B2RayCastInput {
 public:
  // Reflection: the class registered under the dotted name (values reach scripts through ValueRef).
  static core::Class& staticClass();
  static void registerClass();

  common::math::B2Vec2 p1;
  common::math::B2Vec2 p2;
  double maxFraction = 1.0;

  B2RayCastInput() = default;
  B2RayCastInput(const common::math::B2Vec2& p1_, const common::math::B2Vec2& p2_, double maxFraction_ = 1.0)
      : p1(p1_), p2(p2_), maxFraction(maxFraction_) {}
};

}  // namespace box2D::collision
