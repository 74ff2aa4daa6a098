// The reference face chosen by the polygon-edge collider: its two vertex indices and end
// points, outward normal and the two side planes that clip the incident edge. A value.
#pragma once

#include <cstdint>

#include "box2D/common/math/B2Vec2.h"

namespace core {
class Class;
}

namespace box2D::dynamics::contacts {

class ReferenceFace {
 public:
  // Reflection: the class registered under the dotted name (values reach scripts through ValueRef).
  static core::Class& staticClass();
  static void registerClass();

  int32_t i1 = 0;
  int32_t i2 = 0;
  common::math::B2Vec2 v1;
  common::math::B2Vec2 v2;
  common::math::B2Vec2 normal;
  common::math::B2Vec2 sideNormal1;
  double sideOffset1 = 0.0;
  common::math::B2Vec2 sideNormal2;
  double sideOffset2 = 0.0;
};

}  // namespace box2D::dynamics::contacts
