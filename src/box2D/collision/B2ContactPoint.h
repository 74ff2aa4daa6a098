// A plain contact-point record: the two shapes, position, velocity and normal, separation,
// friction, restitution and the feature identifier. Holds references to its shapes.
#pragma once

#include "box2D/collision/B2ContactID.h"
#include "box2D/collision/shapes/B2Shape.h"
#include "box2D/common/math/B2Vec2.h"
#include "core/Ref.h"

namespace core {
class Class;
}

namespace box2D::collision {

class B2ContactPoint {
 public:
  // Reflection: the class registered under the dotted name (values reach scripts through ValueRef).
  static core::Class& staticClass();
  static void registerClass();

  core::Ref<shapes::B2Shape> shape1;
  core::Ref<shapes::B2Shape> shape2;
  common::math::B2Vec2 position;
  common::math::B2Vec2 velocity;
  common::math::B2Vec2 normal;
  double separation = 0.0;
  double friction = 0.0;
  double restitution = 0.0;
  B2ContactID id;
};

}  // namespace box2D::collision
