// Couples two hinges or sliders: coordinate 1 plus ratio times coordinate 2 stays at its
// value at creation, acting on the two joints' moving bodies. Owns its vectors and row,
// and handles to the coupled joints and their ground bodies, so a gear whose joint was
// destroyed goes on reading its last coordinates.
#pragma once

#include "box2D/common/math/B2Vec2.h"
#include "box2D/dynamics/joints/B2Jacobian.h"
#include "box2D/dynamics/joints/B2Joint.h"

namespace box2D::dynamics::joints {

class B2GearJointDef;
class B2PrismaticJoint;
class B2RevoluteJoint;

class B2GearJoint : public B2Joint {
  DD_OBJECT(B2GearJoint)

 public:
  core::Ref<B2Body> m_ground1;
  core::Ref<B2Body> m_ground2;
  core::Ref<B2RevoluteJoint> m_revolute1;
  core::Ref<B2PrismaticJoint> m_prismatic1;
  core::Ref<B2RevoluteJoint> m_revolute2;
  core::Ref<B2PrismaticJoint> m_prismatic2;
  common::math::B2Vec2 m_groundAnchor1;
  common::math::B2Vec2 m_groundAnchor2;
  common::math::B2Vec2 m_localAnchor1;
  common::math::B2Vec2 m_localAnchor2;
  B2Jacobian m_J;
  double m_constant = 0.0;
  double m_ratio = 1.0;
  double m_mass = 0.0;
  double m_impulse = 0.0;

  // Throws "Invalid Cast" for a missing joint or one that is no hinge or slider.
  explicit B2GearJoint(const B2GearJointDef& def);

  common::math::B2Vec2 getAnchorA() override;
  common::math::B2Vec2 getAnchorB() override;
  common::math::B2Vec2 getReactionForce(double inv_dt) override;
  double getReactionTorque(double inv_dt) override;
  void initVelocityConstraints(const B2TimeStep& step) override;
  void solveVelocityConstraints(const B2TimeStep& step) override;
  bool solvePositionConstraints(double baumgarte) override;

  double getRatio() const { return m_ratio; }
  // Changes the ratio used from now on; the constant stays and no body is woken.
  void setRatio(double ratio) { m_ratio = ratio; }

 private:
  double coordinate1() const;
  double coordinate2() const;
};

}  // namespace box2D::dynamics::joints
