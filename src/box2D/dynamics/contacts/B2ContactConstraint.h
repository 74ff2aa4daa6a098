// The velocity and position constraint the solver builds from one touching contact: its
// points, normal, block-solver matrices, material and manifold geometry. Owns its points;
// refers to the two bodies and the contact's manifold, which receives the impulses.
#pragma once

#include <array>
#include <cstdint>

#include "box2D/common/B2Settings.h"
#include "box2D/common/math/B2Mat22.h"
#include "box2D/common/math/B2Vec2.h"
#include "box2D/dynamics/contacts/B2ContactConstraintPoint.h"

namespace core {
class Class;
}

namespace box2D::collision {
class B2Manifold;
}
namespace box2D::dynamics {
class B2Body;
}

namespace box2D::dynamics::contacts {

class B2ContactConstraint {
 public:
  // Reflection: the class registered under the dotted name (reached through ValueRef handles).
  static core::Class& staticClass();
  static void registerClass();

  std::array<B2ContactConstraintPoint, common::B2Settings::kManifoldCapacity> points;
  common::math::B2Vec2 localPlaneNormal;
  common::math::B2Vec2 localPoint;
  common::math::B2Vec2 normal;  // world normal, from A to B
  common::math::B2Mat22 normalMass;
  common::math::B2Mat22 K;
  B2Body* bodyA = nullptr;
  B2Body* bodyB = nullptr;
  int32_t type = 0;
  double radius = 0.0;
  double friction = 0.0;
  double restitution = 0.0;
  int32_t pointCount = 0;
  collision::B2Manifold* manifold = nullptr;
};

}  // namespace box2D::dynamics::contacts
