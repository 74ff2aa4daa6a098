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
      .computed(
          "joint1", [](const D& d) { return d.joint1; },
          [](D& d, B2Joint* const& j) {
            d.joint1 = j;
            d.m_heldJoint1 = core::Ref<core::Object>(j);
          })
      .computed(
          "joint2", [](const D& d) { return d.joint2; },
          [](D& d, B2Joint* const& j) {
            d.joint2 = j;
            d.m_heldJoint2 = core::Ref<core::Object>(j);
          })
      .field("ratio", &D::ratio);
}

}  // namespace box2D::dynamics::joints
