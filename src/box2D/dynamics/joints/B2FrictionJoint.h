// Top-down friction between two bodies at a common anchor: opposes their relative
// linear and angular velocity with a bounded force and torque, with no position
// correction. Owns its vectors and matrix; shares its bodies.
#pragma once

#include "box2D/common/math/B2Mat22.h"
#include "box2D/common/math/B2Vec2.h"
#include "box2D/dynamics/joints/B2Joint.h"

namespace box2D::dynamics::joints {

class B2FrictionJointDef;

class B2FrictionJoint : public B2Joint {
  DD_OBJECT(B2FrictionJoint)

 public:
  common::math::B2Vec2 m_localAnchorA;
  common::math::B2Vec2 m_localAnchorB;
  common::math::B2Mat22 m_linearMass;  // inverse of the linear effective-mass matrix
  double m_angularMass = 0.0;
  common::math::B2Vec2 m_linearImpulse;
  double m_angularImpulse = 0.0;
  double m_maxForce = 0.0;
  double m_maxTorque = 0.0;

  explicit B2FrictionJoint(const B2FrictionJointDef& def);

  common::math::B2Vec2 getAnchorA() override;
  common::math::B2Vec2 getAnchorB() override;
  common::math::B2Vec2 getReactionForce(double inv_dt) override;
  double getReactionTorque(double inv_dt) override;
  void initVelocityConstraints(const B2TimeStep& step) override;
  void solveVelocityConstraints(const B2TimeStep& step) override;
  bool solvePositionConstraints(double baumgarte) override;

  double getMaxForce() const { return m_maxForce; }
  void setMaxForce(double force) { m_maxForce = force; }
  double getMaxTorque() const { return m_maxTorque; }
  void setMaxTorque(double torque) { m_maxTorque = torque; }
};

}  // namespace box2D::dynamics::joints
