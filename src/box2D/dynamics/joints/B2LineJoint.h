// Lets body B slide along an axis fixed in body A while turning freely: a perpendicular
// row and an axial limit solved as a block, with a separate axial motor. Owns its
// vectors and matrix; shares its bodies.
#pragma once

#include "box2D/common/math/B2Mat22.h"
#include "box2D/common/math/B2Vec2.h"
#include "box2D/dynamics/joints/B2Joint.h"

namespace box2D::dynamics::joints {

class B2LineJointDef;

class B2LineJoint : public B2Joint {
  DD_OBJECT(B2LineJoint)

 public:
  common::math::B2Vec2 m_localAnchor1;
  common::math::B2Vec2 m_localAnchor2;
  common::math::B2Vec2 m_localXAxis1;
  common::math::B2Vec2 m_localYAxis1;
  common::math::B2Vec2 m_axis;
  common::math::B2Vec2 m_perp;
  double m_s1 = 0.0;
  double m_s2 = 0.0;
  double m_a1 = 0.0;
  double m_a2 = 0.0;
  common::math::B2Mat22 m_K;
  common::math::B2Vec2 m_impulse;  // x perpendicular, y limit
  double m_motorMass = 0.0;
  double m_motorImpulse = 0.0;
  double m_lowerTranslation = 0.0;
  double m_upperTranslation = 0.0;
  double m_maxMotorForce = 0.0;
  double m_motorSpeed = 0.0;
  bool m_enableLimit = false;
  bool m_enableMotor = false;
  int32_t m_limitState = e_inactiveLimit;

  explicit B2LineJoint(const B2LineJointDef& def);

  common::math::B2Vec2 getAnchorA() override;
  common::math::B2Vec2 getAnchorB() override;
  common::math::B2Vec2 getReactionForce(double inv_dt) override;
  double getReactionTorque(double inv_dt) override;
  void initVelocityConstraints(const B2TimeStep& step) override;
  void solveVelocityConstraints(const B2TimeStep& step) override;
  bool solvePositionConstraints(double baumgarte) override;

  double getJointTranslation() const;
  double getJointSpeed() const;
  bool isLimitEnabled() const { return m_enableLimit; }
  void enableLimit(bool flag);
  double getLowerLimit() const { return m_lowerTranslation; }
  double getUpperLimit() const { return m_upperTranslation; }
  // Takes the bounds as given, a lower one above the upper one included.
  void setLimits(double lower, double upper);
  bool isMotorEnabled() const { return m_enableMotor; }
  void enableMotor(bool flag);
  void setMotorSpeed(double speed);
  double getMotorSpeed() const { return m_motorSpeed; }
  void setMaxMotorForce(double force);
  double getMaxMotorForce() const { return m_maxMotorForce; }
  // The motor impulse accumulated in the last step, not divided by the step time.
  double getMotorForce() const { return m_motorImpulse; }
};

}  // namespace box2D::dynamics::joints
