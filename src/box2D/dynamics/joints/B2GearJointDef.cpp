/*
 * Exposes the gear-joint definition to scripts and marks its kind for B2Joint::create. Each
 * coupled joint has a plain pointer, which the gear's constructor reads, and a separate handle
 * that keeps the joint alive.
 */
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
  // A joint written by name is held by the definition, as the bodies are.
  auto writeJoint = [](B2Joint* D::*joint, core::Ref<core::Object> D::*held) {
    return [joint, held](D& d, B2Joint* const& j) {
      // Pointer and handle change together here; C++ code that assigns joint1 or joint2 directly
      // leaves the handle untouched and must keep the joint alive itself.
      d.*joint = j;
      d.*held = core::Ref<core::Object>(j);
    };
  };
  core::ClassBuilder<D>(staticClass())
      .parent<B2JointDef>()
      .ctor<>()
      .computed("joint1", [](const D& d) { return d.joint1; }, writeJoint(&D::joint1, &D::m_heldJoint1))
      .computed("joint2", [](const D& d) { return d.joint2; }, writeJoint(&D::joint2, &D::m_heldJoint2))
      .field("ratio", &D::ratio);
}

}  // namespace box2D::dynamics::joints
