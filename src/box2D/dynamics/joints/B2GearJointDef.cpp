#include "box2D/dynamics/joints/B2GearJointDef.h"

#include "box2D/dynamics/joints/B2Joint.h"
#include "core/ClassBuilder.h"

namespace box2D::dynamics::joints {

B2GearJointDef::B2GearJointDef() {
  type = B2Joint::e_gearJoint;
}

DD_DEFINE_CLASS(B2GearJointDef, "box2D.dynamics.joints.B2GearJointDef")

void B2GearJointDef::registerClass() {
  using D = B2GearJointDef;
  core::ClassBuilder<D>(staticClass())
      .parent<B2JointDef>()
      .ctor<>()
      .field("joint1", &D::joint1)
      .field("joint2", &D::joint2)
      .field("ratio", &D::ratio);
}

}  // namespace box2D::dynamics::joints
