/*
 * Fills a distance-joint definition from two bodies and two world points, and exposes it to
 * scripts by name. The constructor only sets the kind, which B2Joint::create later uses to pick a
 * factory. A call to initialize overwrites the frequency and damping, so a spring must be set up
 * after it, not before.
 */
#include "box2D/dynamics/joints/B2DistanceJointDef.h"

#include <cmath>

#include "box2D/common/ByName.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/joints/B2Joint.h"
#include "core/ClassBuilder.h"

namespace box2D::dynamics::joints {

using common::ByName;
using common::math::B2Vec2;

B2DistanceJointDef::B2DistanceJointDef() {
  type = B2Joint::e_distanceJoint;
}

void B2DistanceJointDef::initialize(B2Body* bA, B2Body* bB, const B2Vec2& anchorA, const B2Vec2& anchorB) {
  bodyA = bA;
  bodyB = bB;
  // A null body is stored but leaves its local anchor unchanged; the length is still computed from
  // the world points.
  if (bA) localAnchorA.setV(*bA->getLocalPoint(anchorA));
  if (bB) localAnchorB.setV(*bB->getLocalPoint(anchorB));
  const double dx = anchorB.x - anchorA.x;
  const double dy = anchorB.y - anchorA.y;
  // Anchors at (1, 1) and (4, 5) give dx = 3, dy = 4 and a length of 5.
  length = std::sqrt(dx * dx + dy * dy);
  frequencyHz = 0.0;
  dampingRatio = 0.0;
}

DD_DEFINE_CLASS(B2DistanceJointDef, "box2D.dynamics.joints.B2DistanceJointDef")

void B2DistanceJointDef::registerClass() {
  using D = B2DistanceJointDef;
  core::ClassBuilder<D> b(staticClass());
  b.parent<B2JointDef>().ctor<>();
  ByName::objectMember(b, "localAnchorA", &D::localAnchorA);
  ByName::objectMember(b, "localAnchorB", &D::localAnchorB);
  b.field("length", &D::length)
      .field("frequencyHz", &D::frequencyHz)
      .field("dampingRatio", &D::dampingRatio)
      .dynamicMethod("initialize", [](D& d, core::Args a) {
        d.initialize(core::arg(a, 0).as<B2Body>(), core::arg(a, 1).as<B2Body>(), ByName::value<B2Vec2>(a, 2),
                     ByName::value<B2Vec2>(a, 3));
        // Must follow initialize, which sets the bodies to be held.
        d.holdBodies();
        return core::Dynamic();
      });
}

}  // namespace box2D::dynamics::joints
