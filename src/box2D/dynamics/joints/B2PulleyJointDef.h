// Definition of a pulley joint: two ground anchors in the world, an anchor on each body,
// the rope lengths and their maxima, and the pulley ratio. Owns its vector values;
// refers to its bodies.
#pragma once

#include "box2D/common/math/B2Vec2.h"
#include "box2D/dynamics/joints/B2JointDef.h"

namespace box2D::dynamics::joints {

class B2PulleyJointDef : public B2JointDef {
  DD_OBJECT(B2PulleyJointDef)

 public:
  common::math::B2Vec2 groundAnchorA{-1.0, 1.0};
  common::math::B2Vec2 groundAnchorB{1.0, 1.0};
  common::math::B2Vec2 localAnchorA{-1.0, 0.0};
  common::math::B2Vec2 localAnchorB{1.0, 0.0};
  double lengthA = 0.0;
  double maxLengthA = 0.0;
  double lengthB = 0.0;
  double maxLengthB = 0.0;
  double ratio = 1.0;

  B2PulleyJointDef();
  // World points for the ground and body anchors; the lengths follow from them. Fails
  // the assertion for a ratio that is not above 0.
  void initialize(B2Body* bA, B2Body* bB, const common::math::B2Vec2& groundA,
                  const common::math::B2Vec2& groundB, const common::math::B2Vec2& anchorA,
                  const common::math::B2Vec2& anchorB, double r);
};

}  // namespace box2D::dynamics::joints
