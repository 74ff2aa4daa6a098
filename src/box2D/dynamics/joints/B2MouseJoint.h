// Drags a point of body B towards a movable world target through a soft spring with a
// bounded force; body A is not acted on. Owns its matrices and vectors and, until
// setTarget hands it one, its target; a target given by a C++ caller is only referred
// to, one given by name is held by its handle.
#pragma once

#include "box2D/common/math/B2Mat22.h"
#include "box2D/common/math/B2Vec2.h"
#include "box2D/dynamics/joints/B2Joint.h"

namespace box2D::dynamics::joints {

class B2MouseJointDef;

class B2MouseJoint : public B2Joint {
  DD_OBJECT(B2MouseJoint)

 public:
  common::math::B2Mat22 K, K1, K2;  // scratch of initVelocityConstraints
  common::math::B2Vec2 m_localAnchor;
  common::math::B2Vec2* m_target;  // the joint's own copy, or the vector given to setTarget
  common::math::B2Vec2 m_impulse;
  common::math::B2Mat22 m_mass;
  common::math::B2Vec2 m_C;
  double m_maxForce = 0.0;
  double m_frequencyHz = 0.0;
  double m_dampingRatio = 0.0;
  double m_beta = 0.0;
  double m_gamma = 0.0;

  explicit B2MouseJoint(const B2MouseJointDef& def);

  common::math::B2Vec2 getAnchorA() override { return *m_target; }
  common::math::B2Vec2 getAnchorB() override;
  common::math::B2Vec2 getReactionForce(double inv_dt) override;
  double getReactionTorque(double inv_dt) override;
  void initVelocityConstraints(const B2TimeStep& step) override;
  void solveVelocityConstraints(const B2TimeStep& step) override;
  bool solvePositionConstraints(double baumgarte) override;

  common::math::B2Vec2& getTarget() const { return *m_target; }
  // Wakes body B; from then on the target is that vector itself, which the caller keeps
  // alive for as long as the joint is stepped.
  void setTarget(common::math::B2Vec2& target);
  double getMaxForce() const { return m_maxForce; }
  void setMaxForce(double force) { m_maxForce = force; }
  double getFrequency() const { return m_frequencyHz; }
  void setFrequency(double hz) { m_frequencyHz = hz; }
  double getDampingRatio() const { return m_dampingRatio; }
  void setDampingRatio(double ratio) { m_dampingRatio = ratio; }

 private:
  common::math::B2Vec2 m_ownTarget;
  core::Ref<core::Object> m_targetHolder;  // the handle of a target given by name
};

}  // namespace box2D::dynamics::joints
