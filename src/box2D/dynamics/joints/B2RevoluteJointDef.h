// Definition of a revolute joint (a hinge): the pin point in each body's coordinates,
// the reference angle, and the optional angle limit and motor. Owns its anchor values;
// refers to its bodies.
#pragma once

#include "box2D/common/math/B2Vec2.h"
#include "box2D/dynamics/joints/B2JointDef.h"

namespace box2D::dynamics::joints {

class B2RevoluteJointDef : public B2JointDef {
  DD_OBJECT(B2RevoluteJointDef)

 public:
  common::math::B2Vec2 localAnchorA;
  common::math::B2Vec2 localAnchorB;
  double referenceAngle = 0.0;
  bool enableLimit = false;
  double lowerAngle = 0.0;
  double upperAngle = 0.0;
  bool enableMotor = false;
  double motorSpeed = 0.0;
  double maxMotorTorque = 0.0;

  B2RevoluteJointDef();
  // The world anchor in both bodies' coordinates and their present relative angle.
  void initialize(B2Body* bA, B2Body* bB, const common::math::B2Vec2& anchor);
};

}  // namespace box2D::dynamics::joints
