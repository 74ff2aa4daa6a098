// Definition of a prismatic joint: anchors on both bodies, the sliding axis in body A's
// coordinates, the reference angle it holds, and the optional limit and motor. Owns its
// vector values; refers to its bodies.
#pragma once

#include "box2D/common/math/B2Vec2.h"
#include "box2D/dynamics/joints/B2JointDef.h"

namespace box2D::dynamics::joints {

class B2PrismaticJointDef : public B2JointDef {
  DD_OBJECT(B2PrismaticJointDef)

 public:
  common::math::B2Vec2 localAnchorA;
  common::math::B2Vec2 localAnchorB;
  common::math::B2Vec2 localAxisA{1.0, 0.0};  // used as given, not normalised
  double referenceAngle = 0.0;
  bool enableLimit = false;
  double lowerTranslation = 0.0;
  double upperTranslation = 0.0;
  bool enableMotor = false;
  double maxMotorForce = 0.0;
  double motorSpeed = 0.0;

  B2PrismaticJointDef();
  // The world anchor in both bodies' coordinates, the world axis in body A's and the
  // bodies' present relative angle.
  void initialize(B2Body* bA, B2Body* bB, const common::math::B2Vec2& anchor,
                  const common::math::B2Vec2& axis);
};

}  // namespace box2D::dynamics::joints
