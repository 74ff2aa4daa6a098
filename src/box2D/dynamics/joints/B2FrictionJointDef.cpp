/*
 * Fills a friction-joint definition from two bodies and one shared world point, and exposes it to
 * scripts by name. The kind set in the constructor selects the factory in B2Joint::create. The
 * force and torque limits start at 0, which gives no friction until the caller raises them.
 */
#include "box2D/dynamics/joints/B2FrictionJointDef.h"

#include "box2D/common/ByName.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/joints/B2Joint.h"
#include "core/ClassBuilder.h"

namespace box2D::dynamics::joints {

using common::ByName;
using common::math::B2Vec2;

B2FrictionJointDef::B2FrictionJointDef() {
  type = B2Joint::e_frictionJoint;
}

void B2FrictionJointDef::initialize(B2Body* bA, B2Body* bB, const B2Vec2& anchor) {
  bodyA = bA;
  bodyB = bB;
  // Each body stores the same world point in its own coordinates; a null body leaves its anchor as
  // it was.
  if (bA) localAnchorA.setV(*bA->getLocalPoint(anchor));
  if (bB) localAnchorB.setV(*bB->getLocalPoint(anchor));
}

DD_DEFINE_CLASS(B2FrictionJointDef, "box2D.dynamics.joints.B2FrictionJointDef")

void B2FrictionJointDef::registerClass() {
  using D = B2FrictionJointDef;
  core::ClassBuilder<D> b(staticClass());
  b.parent<B2JointDef>().ctor<>();
  ByName::objectMember(b, "localAnchorA", &D::localAnchorA);
  ByName::objectMember(b, "localAnchorB", &D::localAnchorB);
  b.field("maxForce", &D::maxForce)
      .field("maxTorque", &D::maxTorque)
      .dynamicMethod("initialize", [](D& d, core::Args a) {
        d.initialize(core::arg(a, 0).as<B2Body>(), core::arg(a, 1).as<B2Body>(), ByName::value<B2Vec2>(a, 2));
        // Runs after initialize so that the bodies just stored are the ones held.
        d.holdBodies();
        return core::Dynamic();
      });
}

}  // namespace box2D::dynamics::joints
