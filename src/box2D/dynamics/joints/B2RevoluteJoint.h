// A hinge: keeps a point of each body together and lets them turn about it, with an
// optional angle limit and motor. Owns its work vectors and matrices; shares its bodies.
#pragma once

#include "box2D/common/math/B2Mat22.h"
#include "box2D/common/math/B2Mat33.h"
#include "box2D/common/math/B2Vec2.h"
#include "box2D/common/math/B2Vec3.h"
#include "box2D/dynamics/joints/B2Joint.h"

namespace box2D::dynamics::joints {

class B2RevoluteJointDef;

class B2RevoluteJoint : public B2Joint {
  DD_OBJECT(B2RevoluteJoint)

 public:
  // Result of the position pass's 2x2 solve, shared by every hinge; valid inside one call.
  static common::math::B2Vec2 tImpulse;

  common::math::B2Mat22 K, K1, K2, K3;  // work matrices of the position pass
  common::math::B2Vec3 impulse3;
  common::math::B2Vec2 impulse2;
  common::math::B2Vec2 reduced;
  common::math::B2Vec2 m_localAnchor1;
  common::math::B2Vec2 m_localAnchor2;
  common::math::B2Vec3 m_impulse;  // x, y the point, z the limit
  double m_motorImpulse = 0.0;
  common::math::B2Mat33 m_mass;
  double m_motorMass = 0.0;
  bool m_enableMotor = false;
  double m_maxMotorTorque = 0.0;
  double m_motorSpeed = 0.0;
  bool m_enableLimit = false;
  double m_referenceAngle = 0.0;
  double m_lowerAngle = 0.0;
  double m_upperAngle = 0.0;
  int32_t m_limitState = e_inactiveLimit;

  explicit B2RevoluteJoint(const B2RevoluteJointDef& def);

  common::math::B2Vec2 getAnchorA() override;
  common::math::B2Vec2 getAnchorB() override;
  common::math::B2Vec2 getReactionForce(double inv_dt) override;
  double getReactionTorque(double inv_dt) override;
  void initVelocityConstraints(const B2TimeStep& step) override;
  void solveVelocityConstraints(const B2TimeStep& step) override;
  bool solvePositionConstraints(double baumgarte) override;

  double getJointAngle() const;
  double getJointSpeed() const;
  bool isLimitEnabled() const { return m_enableLimit; }
  void enableLimit(bool flag) { m_enableLimit = flag; }
  double getLowerLimit() const { return m_lowerAngle; }
  double getUpperLimit() const { return m_upperAngle; }
  // Takes the bounds as given, a lower one above the upper one included.
  void setLimits(double lower, double upper) {
    m_lowerAngle = lower;
    m_upperAngle = upper;
  }
  bool isMotorEnabled();
  void enableMotor(bool flag) { m_enableMotor = flag; }
  void setMotorSpeed(double speed);
  double getMotorSpeed() const { return m_motorSpeed; }
  void setMaxMotorTorque(double torque) { m_maxMotorTorque = torque; }
  double getMaxMotorTorque() const { return m_maxMotorTorque; }
  // The motor's bound (setMaxMotorTorque's or the definition's), not the torque applied.
  double getMotorTorque() const { return m_maxMotorTorque; }
};

}  // namespace box2D::dynamics::joints
