/*
 * Sets the kind of a mouse joint definition and exposes its target and spring settings to scripts
 * on top of the base definition's fields.
 */
#include "box2D/dynamics/joints/B2MouseJointDef.h"

#include "box2D/common/ByName.h"
#include "box2D/dynamics/joints/B2Joint.h"
#include "core/ClassBuilder.h"

namespace box2D::dynamics::joints {

using common::ByName;

B2MouseJointDef::B2MouseJointDef() {
  // B2Joint::create picks the factory by this number, so it must match the kind registered for
  // this class.
  type = B2Joint::e_mouseJoint;
}

DD_DEFINE_CLASS(B2MouseJointDef, "box2D.dynamics.joints.B2MouseJointDef")

void B2MouseJointDef::registerClass() {
  using D = B2MouseJointDef;
  core::ClassBuilder<D> b(staticClass());
  b.parent<B2JointDef>().ctor<>();
  ByName::objectMember(b, "target", &D::target);
  b.field("maxForce", &D::maxForce)
      .field("frequencyHz", &D::frequencyHz)
      .field("dampingRatio", &D::dampingRatio);
}

}  // namespace box2D::dynamics::joints
