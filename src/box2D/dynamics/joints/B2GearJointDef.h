// Definition of a gear joint: the two hinges or sliders to couple and the ratio. Refers
// to its bodies and joints; bodyA and bodyB must still name two different bodies.
#pragma once

#include "box2D/dynamics/joints/B2JointDef.h"

namespace box2D::dynamics::joints {

class B2Joint;

class B2GearJointDef : public B2JointDef {
  DD_OBJECT(B2GearJointDef)

 public:
  B2Joint* joint1 = nullptr;  // a revolute or prismatic joint
  B2Joint* joint2 = nullptr;
  double ratio = 1.0;
  // The joints a script wrote by name, kept alive as the bodies are (see B2JointDef).
  core::Ref<core::Object> m_heldJoint1;
  core::Ref<core::Object> m_heldJoint2;

  B2GearJointDef();
};

}  // namespace box2D::dynamics::joints
