/*
 * Fills in what is needed to join two bodies along a sliding axis. The constructor marks the
 * definition with the prismatic type, initialize turns world coordinates into body coordinates,
 * and registerClass exposes the fields and initialize by name, passing script arguments on to the
 * C++ method.
 */
#include "box2D/dynamics/joints/B2PrismaticJointDef.h"

#include "box2D/common/ByName.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/joints/B2Joint.h"
#include "core/ClassBuilder.h"

namespace box2D::dynamics::joints {

using common::ByName;
using common::math::B2Vec2;

B2PrismaticJointDef::B2PrismaticJointDef() {
  type = B2Joint::e_prismaticJoint;
}

void B2PrismaticJointDef::initialize(B2Body* bA, B2Body* bB, const B2Vec2& anchor, const B2Vec2& axis) {
  // The bodies are stored before the null test, so with a missing body the anchors, axis and angle
  // keep their earlier values.
  bodyA = bA;
  bodyB = bB;
  if (!bA || !bB) return;  // refused when the joint is made
  localAnchorA.setV(*bA->getLocalPoint(anchor));
  localAnchorB.setV(*bB->getLocalPoint(anchor));
  localAxisA.setV(bA->getLocalVector(axis));
  // The present pose becomes the zero of relative rotation: with A at 0.25 and B at 1.0 this is
  // 0.75.
  referenceAngle = bB->getAngle() - bA->getAngle();
}

DD_DEFINE_CLASS(B2PrismaticJointDef, "box2D.dynamics.joints.B2PrismaticJointDef")

void B2PrismaticJointDef::registerClass() {
  using D = B2PrismaticJointDef;
  core::ClassBuilder<D> b(staticClass());
  b.parent<B2JointDef>().ctor<>();
  ByName::objectMember(b, "localAnchorA", &D::localAnchorA);
  ByName::objectMember(b, "localAnchorB", &D::localAnchorB);
  ByName::objectMember(b, "localAxisA", &D::localAxisA);
  b.field("referenceAngle", &D::referenceAngle)
      .field("enableLimit", &D::enableLimit)
      .field("lowerTranslation", &D::lowerTranslation)
      .field("upperTranslation", &D::upperTranslation)
      .field("enableMotor", &D::enableMotor)
      .field("maxMotorForce", &D::maxMotorForce)
      .field("motorSpeed", &D::motorSpeed)
      .dynamicMethod("initialize", [](D& d, core::Args a) {
        d.initialize(core::arg(a, 0).as<B2Body>(), core::arg(a, 1).as<B2Body>(), ByName::value<B2Vec2>(a, 2),
                     ByName::value<B2Vec2>(a, 3));
        // Has to follow initialize, which is where bodyA and bodyB are set.
        d.holdBodies();
        return core::Dynamic();
      });
}

}  // namespace box2D::dynamics::joints
