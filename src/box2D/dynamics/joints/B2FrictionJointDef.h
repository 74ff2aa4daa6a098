// Definition of a friction joint: the common anchor in each body's coordinates and the
// largest friction force and torque. Owns its anchor values; refers to its bodies.
#pragma once

#include "box2D/common/math/B2Vec2.h"
#include "box2D/dynamics/joints/B2JointDef.h"

namespace box2D::dynamics::joints {

class B2FrictionJointDef : public B2JointDef {
  DD_OBJECT(B2FrictionJointDef)

 public:
  common::math::B2Vec2 localAnchorA;
  common::math::B2Vec2 localAnchorB;
  double maxForce = 0.0;
  double maxTorque = 0.0;

  B2FrictionJointDef();
  // One world anchor, taken into both bodies' coordinates; the maxima keep their values.
  void initialize(B2Body* bA, B2Body* bB, const common::math::B2Vec2& anchor);
};

}  // namespace box2D::dynamics::joints
