// Definition of a weld joint: the anchor in each body's coordinates and the relative
// angle to hold. Owns its anchor values; refers to its bodies.
#pragma once

#include "box2D/common/math/B2Vec2.h"
#include "box2D/dynamics/joints/B2JointDef.h"

namespace box2D::dynamics::joints {

class B2WeldJointDef : public B2JointDef {
  DD_OBJECT(B2WeldJointDef)

 public:
  common::math::B2Vec2 localAnchorA;
  common::math::B2Vec2 localAnchorB;
  double referenceAngle = 0.0;

  B2WeldJointDef();
  // Welds the bodies at the world anchor in their present relative pose.
  void initialize(B2Body* bA, B2Body* bB, const common::math::B2Vec2& anchor);
};

}  // namespace box2D::dynamics::joints
