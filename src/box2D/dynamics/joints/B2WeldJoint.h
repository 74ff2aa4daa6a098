// Glues two bodies together: holds their anchors on each other and their relative angle
// at the reference angle, solved as one 3x3 system. Owns its vectors and matrix; shares
// its bodies.
#pragma once

#include "box2D/common/math/B2Mat33.h"
#include "box2D/common/math/B2Vec2.h"
#include "box2D/common/math/B2Vec3.h"
#include "box2D/dynamics/joints/B2Joint.h"

namespace box2D::dynamics::joints {

class B2WeldJointDef;

class B2WeldJoint : public B2Joint {
  DD_OBJECT(B2WeldJoint)

 public:
  common::math::B2Vec2 m_localAnchorA;
  common::math::B2Vec2 m_localAnchorB;
  double m_referenceAngle = 0.0;
  common::math::B2Vec3 m_impulse;  // x, y linear on B, z angular
  common::math::B2Mat33 m_mass;    // K of the last solve

  explicit B2WeldJoint(const B2WeldJointDef& def);

  common::math::B2Vec2 getAnchorA() override;
  common::math::B2Vec2 getAnchorB() override;
  common::math::B2Vec2 getReactionForce(double inv_dt) override;
  double getReactionTorque(double inv_dt) override;
  void initVelocityConstraints(const B2TimeStep& step) override;
  void solveVelocityConstraints(const B2TimeStep& step) override;
  bool solvePositionConstraints(double baumgarte) override;

 private:
  // K for the present arms, into m_mass.
  void computeMass(const common::math::B2Vec2& rA, const common::math::B2Vec2& rB);
  // Solves K·x = b; with neither body able to turn, only the point rows (z = 0).
  common::math::B2Vec3 solve(double bx, double by, double bz) const;
};

}  // namespace box2D::dynamics::joints
