// A rod or a damped spring between an anchor on each body: keeps the anchors at the rest
// length, rigidly when the frequency is 0. Owns its vectors; shares its bodies.
#pragma once

#include "box2D/common/math/B2Vec2.h"
#include "box2D/dynamics/joints/B2Joint.h"

namespace box2D::dynamics::joints {

class B2DistanceJointDef;

class B2DistanceJoint : public B2Joint {
  DD_OBJECT(B2DistanceJoint)

 public:
  common::math::B2Vec2 m_localAnchor1;
  common::math::B2Vec2 m_localAnchor2;
  common::math::B2Vec2 m_u;  // unit direction from anchor 1 to anchor 2, or (0, 0)
  double m_frequencyHz = 0.0;
  double m_dampingRatio = 0.0;
  double m_gamma = 0.0;
  double m_bias = 0.0;
  double m_impulse = 0.0;
  double m_mass = 0.0;
  double m_length = 0.0;

  explicit B2DistanceJoint(const B2DistanceJointDef& def);

  common::math::B2Vec2 getAnchorA() override;
  common::math::B2Vec2 getAnchorB() override;
  common::math::B2Vec2 getReactionForce(double inv_dt) override;
  double getReactionTorque(double inv_dt) override;
  void initVelocityConstraints(const B2TimeStep& step) override;
  void solveVelocityConstraints(const B2TimeStep& step) override;
  bool solvePositionConstraints(double baumgarte) override;

  double getLength() const { return m_length; }
  void setLength(double length) { m_length = length; }
  double getFrequency() const { return m_frequencyHz; }
  void setFrequency(double hz) { m_frequencyHz = hz; }
  double getDampingRatio() const { return m_dampingRatio; }
  void setDampingRatio(double ratio) { m_dampingRatio = ratio; }
};

}  // namespace box2D::dynamics::joints
