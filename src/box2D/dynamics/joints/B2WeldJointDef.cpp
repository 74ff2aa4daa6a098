/*
 * Fills in a weld definition from two posed bodies and one world anchor, and registers it for use
 * by name. B2WeldJoint's constructor takes over the anchors and the angle, so they must be set
 * before the joint is made.
 */
#include "box2D/dynamics/joints/B2WeldJointDef.h"

#include "box2D/common/ByName.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/joints/B2Joint.h"
#include "core/ClassBuilder.h"

namespace box2D::dynamics::joints {

using common::ByName;
using common::math::B2Vec2;

B2WeldJointDef::B2WeldJointDef() {
  type = B2Joint::e_weldJoint;
}

void B2WeldJointDef::initialize(B2Body* bA, B2Body* bB, const B2Vec2& anchor) {
  bodyA = bA;
  bodyB = bB;
  // With a null body the anchors and angle keep their earlier values, though both body pointers
  // are already replaced.
  if (!bA || !bB) return;  // refused when the joint is made
  localAnchorA.setV(*bA->getLocalPoint(anchor));
  localAnchorB.setV(*bB->getLocalPoint(anchor));
  // The position pass later measures its angular error against this difference, so it starts at
  // zero if the bodies have not turned since.
  referenceAngle = bB->getAngle() - bA->getAngle();
}

DD_DEFINE_CLASS(B2WeldJointDef, "box2D.dynamics.joints.B2WeldJointDef")

void B2WeldJointDef::registerClass() {
  using D = B2WeldJointDef;
  core::ClassBuilder<D> b(staticClass());
  b.parent<B2JointDef>().ctor<>();
  ByName::objectMember(b, "localAnchorA", &D::localAnchorA);
  ByName::objectMember(b, "localAnchorB", &D::localAnchorB);
  b.field("referenceAngle", &D::referenceAngle).dynamicMethod("initialize", [](D& d, core::Args a) {
    d.initialize(core::arg(a, 0).as<B2Body>(), core::arg(a, 1).as<B2Body>(), ByName::value<B2Vec2>(a, 2));
    d.holdBodies();
    return core::Dynamic();
  });
}

}  // namespace box2D::dynamics::joints
