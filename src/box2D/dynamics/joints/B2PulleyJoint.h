// Hangs two bodies on ropes over two ground anchors: rope A plus ratio times rope B
// stays at most a constant, and each rope has its own maximum; ropes only pull. Owns
// its vectors; shares its bodies and the world's ground body.
#pragma once

#include "box2D/common/math/B2Vec2.h"
#include "box2D/dynamics/joints/B2Joint.h"

namespace box2D::dynamics::joints {

class B2PulleyJointDef;

class B2PulleyJoint : public B2Joint {
  DD_OBJECT(B2PulleyJoint)

 public:
  // The shortest either rope may get when the other runs out to its maximum.
  static double b2_minPulleyLength;

  core::Ref<B2Body> m_ground;
  common::math::B2Vec2 m_groundAnchor1;  // relative to the ground body's position
  common::math::B2Vec2 m_groundAnchor2;
  common::math::B2Vec2 m_localAnchor1;
  common::math::B2Vec2 m_localAnchor2;
  common::math::B2Vec2 m_u1;
  common::math::B2Vec2 m_u2;
  double m_constant = 0.0;
  double m_ratio = 1.0;
  double m_maxLength1 = 0.0;
  double m_maxLength2 = 0.0;
  double m_pulleyMass = 0.0;
  double m_limitMass1 = 0.0;
  double m_limitMass2 = 0.0;
  double m_impulse = 0.0;
  double m_limitImpulse1 = 0.0;
  double m_limitImpulse2 = 0.0;
  int32_t m_state = e_inactiveLimit;
  int32_t m_limitState1 = e_inactiveLimit;
  int32_t m_limitState2 = e_inactiveLimit;

  // Fails the assertion for a ratio that is not above 0.
  explicit B2PulleyJoint(const B2PulleyJointDef& def);

  common::math::B2Vec2 getAnchorA() override;
  common::math::B2Vec2 getAnchorB() override;
  common::math::B2Vec2 getReactionForce(double inv_dt) override;
  double getReactionTorque(double inv_dt) override;
  void initVelocityConstraints(const B2TimeStep& step) override;
  void solveVelocityConstraints(const B2TimeStep& step) override;
  bool solvePositionConstraints(double baumgarte) override;

  common::math::B2Vec2 getGroundAnchorA() const;
  common::math::B2Vec2 getGroundAnchorB() const;
  double getLength1() const;
  double getLength2() const;
  double getRatio() const { return m_ratio; }
};

}  // namespace box2D::dynamics::joints
