// Definition of a mouse joint: the first target point, the largest pull and the spring's
// frequency and damping. Owns its target value; refers to its bodies.
#pragma once

#include "box2D/common/math/B2Vec2.h"
#include "box2D/dynamics/joints/B2JointDef.h"

namespace box2D::dynamics::joints {

class B2MouseJointDef : public B2JointDef {
  DD_OBJECT(B2MouseJointDef)

 public:
  common::math::B2Vec2 target;
  double maxForce = 0.0;  // 0 pulls not at all
  double frequencyHz = 5.0;
  double dampingRatio = 0.7;

  B2MouseJointDef();
};

}  // namespace box2D::dynamics::joints
