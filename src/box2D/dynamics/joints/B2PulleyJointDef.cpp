/*
 * Describes a pulley from world points. initialize converts the body anchors to local coordinates,
 * measures both ropes as they hang now and derives the longest each may become; B2PulleyJoint's
 * constructor then reads these values and caps the maxima again by the same formula.
 */
#include "box2D/dynamics/joints/B2PulleyJointDef.h"

#include "box2D/common/B2Settings.h"
#include "box2D/common/ByName.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/joints/B2PulleyJoint.h"
#include "core/ClassBuilder.h"

namespace box2D::dynamics::joints {

using common::ByName;
using common::math::B2Vec2;

B2PulleyJointDef::B2PulleyJointDef() {
  // Must match the value under which B2PulleyJoint registers itself.
  type = B2Joint::e_pulleyJoint;
  collideConnected = true;
}

void B2PulleyJointDef::initialize(B2Body* bA, B2Body* bB, const B2Vec2& groundA, const B2Vec2& groundB,
                                  const B2Vec2& anchorA, const B2Vec2& anchorB, double r) {
  // A ratio of 0 or less has no rope B maximum; refused before anything changes.
  common::B2Settings::b2Assert(r > 0.0);
  bodyA = bA;
  bodyB = bB;
  groundAnchorA = groundA;
  groundAnchorB = groundB;
  // A null body leaves its local anchor unchanged, while the rope lengths are still set because
  // they need only the world points.
  if (bA) localAnchorA.setV(*bA->getLocalPoint(anchorA));
  if (bB) localAnchorB.setV(*bB->getLocalPoint(anchorB));
  lengthA = B2Vec2(anchorA.x - groundA.x, anchorA.y - groundA.y).length();
  lengthB = B2Vec2(anchorB.x - groundB.x, anchorB.y - groundB.y).length();
  ratio = r;
  // Each maximum is the length at which the other rope is down to the minimum. Lengths 6 and 5
  // with ratio 2 give C = 16; with a minimum of 2, rope A may reach 16 - 4 = 12 and rope B (16 -
  // 2) / 2 = 7.
  const double C = lengthA + ratio * lengthB;
  maxLengthA = C - ratio * B2PulleyJoint::b2_minPulleyLength;
  maxLengthB = (C - B2PulleyJoint::b2_minPulleyLength) / ratio;
}

DD_DEFINE_CLASS(B2PulleyJointDef, "box2D.dynamics.joints.B2PulleyJointDef")

void B2PulleyJointDef::registerClass() {
  using D = B2PulleyJointDef;
  core::ClassBuilder<D> b(staticClass());
  b.parent<B2JointDef>().ctor<>();
  ByName::objectMember(b, "groundAnchorA", &D::groundAnchorA);
  ByName::objectMember(b, "groundAnchorB", &D::groundAnchorB);
  ByName::objectMember(b, "localAnchorA", &D::localAnchorA);
  ByName::objectMember(b, "localAnchorB", &D::localAnchorB);
  b.field("lengthA", &D::lengthA)
      .field("maxLengthA", &D::maxLengthA)
      .field("lengthB", &D::lengthB)
      .field("maxLengthB", &D::maxLengthB)
      .field("ratio", &D::ratio)
      .dynamicMethod("initialize", [](D& d, core::Args a) {
        d.initialize(core::arg(a, 0).as<B2Body>(), core::arg(a, 1).as<B2Body>(), ByName::value<B2Vec2>(a, 2),
                     ByName::value<B2Vec2>(a, 3), ByName::value<B2Vec2>(a, 4), ByName::value<B2Vec2>(a, 5),
                     ByName::num(a, 6));
        // Comes after initialize, since that call assigns the two bodies.
        d.holdBodies();
        return core::Dynamic();
      });
}

}  // namespace box2D::dynamics::joints
