/*
 * Fills in a hinge definition and makes it usable by name. The constructor sets the joint kind;
 * initialize then derives both local anchors and the reference angle from the bodies' current
 * poses, so the bodies must be in place before it runs.
 */
#include "box2D/dynamics/joints/B2RevoluteJointDef.h"

#include "box2D/common/ByName.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/joints/B2Joint.h"
#include "core/ClassBuilder.h"

namespace box2D::dynamics::joints {

using common::ByName;
using common::math::B2Vec2;

B2RevoluteJointDef::B2RevoluteJointDef() {
  type = B2Joint::e_revoluteJoint;
}

void B2RevoluteJointDef::initialize(B2Body* bA, B2Body* bB, const B2Vec2& anchor) {
  bodyA = bA;
  bodyB = bB;
  if (!bA || !bB) return;  // refused when the joint is made
  // One world point goes through each body's own frame, so the two local anchors coincide in the
  // world at the present poses.
  localAnchorA.setV(*bA->getLocalPoint(anchor));
  localAnchorB.setV(*bB->getLocalPoint(anchor));
  // B's angle minus A's: 0.5 for A and 2.0 for B give 1.5.
  referenceAngle = bB->getAngle() - bA->getAngle();
}

DD_DEFINE_CLASS(B2RevoluteJointDef, "box2D.dynamics.joints.B2RevoluteJointDef")

void B2RevoluteJointDef::registerClass() {
  using D = B2RevoluteJointDef;
  core::ClassBuilder<D> b(staticClass());
  b.parent<B2JointDef>().ctor<>();
  ByName::objectMember(b, "localAnchorA", &D::localAnchorA);
  ByName::objectMember(b, "localAnchorB", &D::localAnchorB);
  b.field("referenceAngle", &D::referenceAngle)
      .field("enableLimit", &D::enableLimit)
      .field("lowerAngle", &D::lowerAngle)
      .field("upperAngle", &D::upperAngle)
      .field("enableMotor", &D::enableMotor)
      .field("motorSpeed", &D::motorSpeed)
      .field("maxMotorTorque", &D::maxMotorTorque)
      .dynamicMethod("initialize", [](D& d, core::Args a) {
        d.initialize(core::arg(a, 0).as<B2Body>(), core::arg(a, 1).as<B2Body>(), ByName::value<B2Vec2>(a, 2));
        // Follows initialize because that call sets bodyA and bodyB; C++ callers of initialize do
        // not get this step.
        d.holdBodies();
        return core::Dynamic();
      });
}

}  // namespace box2D::dynamics::joints
