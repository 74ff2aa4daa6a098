// An oriented box: rotation, centre and half widths along its own axes, filled by the
// polygon's computeOBB. A plain value.
#pragma once

#include "box2D/common/math/B2Mat22.h"
#include "box2D/common/math/B2Vec2.h"

namespace core {
class Class;
}

namespace box2D::collision {

class B2OBB {
 public:
  // Reflection: the class registered under the dotted name (values reach scripts through ValueRef).
  static core::Class& staticClass();
  static void registerClass();

  common::math::B2Mat22 R;
  common::math::B2Vec2 center;
  common::math::B2Vec2 extents;
};

}  // namespace box2D::collision
