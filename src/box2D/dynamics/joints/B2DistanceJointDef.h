// Definition of a distance joint: the two anchors in body coordinates, the rest length
// and the spring's frequency and damping. Owns its anchor values; refers to its bodies.
#pragma once

#include "box2D/common/math/B2Vec2.h"
#include "box2D/dynamics/joints/B2JointDef.h"

namespace box2D::dynamics::joints {

class B2DistanceJointDef : public B2JointDef {
  DD_OBJECT(B2DistanceJointDef)

 public:
  common::math::B2Vec2 localAnchorA;
  common::math::B2Vec2 localAnchorB;
  double length = 1.0;
  double frequencyHz = 0.0;  // 0 makes the joint rigid
  double dampingRatio = 0.0;

  B2DistanceJointDef();
  // Anchors as world points; the length is their distance, and the joint becomes rigid.
  void initialize(B2Body* bA, B2Body* bB, const common::math::B2Vec2& anchorA,
                  const common::math::B2Vec2& anchorB);
};

}  // namespace box2D::dynamics::joints
