/*
 * Slows the relative motion of two bodies with impulses capped by a largest force and torque. In
 * each step initVelocityConstraints must run first: it computes the effective masses and either
 * reapplies or clears the stored impulses. Then solveVelocityConstraints, which may run many
 * times, adds corrections to those same accumulated impulses and writes the new velocities to the
 * bodies. The reaction getters scale the accumulated impulses by the inverse time step.
 */
#include "box2D/dynamics/joints/B2FrictionJoint.h"

#include <cmath>

#include "box2D/common/ByName.h"
#include "box2D/common/math/B2Math.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2TimeStep.h"
#include "box2D/dynamics/joints/B2FrictionJointDef.h"
#include "box2D/dynamics/joints/jointMath.h"
#include "core/ClassBuilder.h"

namespace box2D::dynamics::joints {

using common::ByName;
using common::math::B2Mat22;
using common::math::B2Math;
using common::math::B2Vec2;
using namespace detail;

B2FrictionJoint::B2FrictionJoint(const B2FrictionJointDef& def) : B2Joint(def) {
  m_localAnchorA = def.localAnchorA;
  m_localAnchorB = def.localAnchorB;
  m_linearMass.setZero();
  m_maxForce = def.maxForce;
  m_maxTorque = def.maxTorque;
}

B2Vec2 B2FrictionJoint::getAnchorA() {
  return m_bodyA->getWorldPoint(m_localAnchorA);
}
B2Vec2 B2FrictionJoint::getAnchorB() {
  return m_bodyB->getWorldPoint(m_localAnchorB);
}
B2Vec2 B2FrictionJoint::getReactionForce(double inv_dt) {
  return mul(inv_dt, m_linearImpulse);
}
double B2FrictionJoint::getReactionTorque(double inv_dt) {
  return inv_dt * m_angularImpulse;
}

void B2FrictionJoint::initVelocityConstraints(const B2TimeStep& step) {
  B2Body& A = *m_bodyA;
  B2Body& B = *m_bodyB;
  // The arms run from each body's centre of mass to its anchor, turned into world axes, because
  // the velocities belong to the centres of mass.
  const B2Vec2 rA = rotate(A.m_xf.R, sub(m_localAnchorA, A.m_sweep.localCenter));
  const B2Vec2 rB = rotate(B.m_xf.R, sub(m_localAnchorB, B.m_sweep.localCenter));
  const double mA = A.m_invMass, mB = B.m_invMass, iA = A.m_invI, iB = B.m_invI;

  // K maps an impulse at the anchor to the change in relative anchor velocity. It is symmetric, so
  // the off-diagonal term is computed once and copied.
  B2Mat22 K;
  K.col1.x = mA + mB + iA * rA.y * rA.y + iB * rB.y * rB.y;
  K.col2.x = -iA * rA.x * rA.y - iB * rB.x * rB.y;
  K.col1.y = K.col2.x;
  K.col2.y = mA + mB + iA * rA.x * rA.x + iB * rB.x * rB.x;
  K.getInverse(m_linearMass);

  m_angularMass = iA + iB;
  // When neither body can rotate, the sum is 0 and stays 0; this avoids a division by zero and
  // makes the angular impulse 0.
  if (m_angularMass > 0.0) m_angularMass = 1.0 / m_angularMass;

  if (step.warmStarting) {
    // Impulse is force times time, so last step's values are scaled to the new step length before
    // reuse: a ratio of 0.5 halves them.
    m_linearImpulse.multiply(step.dtRatio);
    m_angularImpulse *= step.dtRatio;
    const B2Vec2& P = m_linearImpulse;
    A.m_linearVelocity.subtract(mul(mA, P));
    A.m_angularVelocity -= iA * (cross(rA, P) + m_angularImpulse);
    B.m_linearVelocity.add(mul(mB, P));
    B.m_angularVelocity += iB * (cross(rB, P) + m_angularImpulse);
  } else {
    m_linearImpulse.setZero();
    m_angularImpulse = 0.0;
  }
}

void B2FrictionJoint::solveVelocityConstraints(const B2TimeStep& step) {
  B2Body& A = *m_bodyA;
  B2Body& B = *m_bodyB;
  const B2Vec2 rA = rotate(A.m_xf.R, sub(m_localAnchorA, A.m_sweep.localCenter));
  const B2Vec2 rB = rotate(B.m_xf.R, sub(m_localAnchorB, B.m_sweep.localCenter));
  const double mA = A.m_invMass, mB = B.m_invMass, iA = A.m_invI, iB = B.m_invI;
  double wA = A.m_angularVelocity;
  double wB = B.m_angularVelocity;

  {
    // Angular friction goes first, so the linear part below sees the updated wA and wB in its
    // anchor velocities.
    const double Cdot = wB - wA;
    double impulse = -m_angularMass * Cdot;
    const double old = m_angularImpulse;
    const double maxImpulse = step.dt * m_maxTorque;
    // The limit applies to the running total, not to one pass, and only the difference is applied.
    // With a limit of 0.1, a total of 0.08 and a new 0.05, the total becomes 0.1 and the bodies
    // receive 0.02.
    m_angularImpulse = B2Math::clamp(old + impulse, -maxImpulse, maxImpulse);
    impulse = m_angularImpulse - old;
    wA -= iA * impulse;
    wB += iB * impulse;
  }
  {
    const B2Vec2 Cdot = sub(add(B.m_linearVelocity, cross(wB, rB)), add(A.m_linearVelocity, cross(wA, rA)));
    B2Vec2 impulseV = rotate(m_linearMass, Cdot.getNegative());
    const B2Vec2 old = m_linearImpulse;
    m_linearImpulse.add(impulseV);
    const double maxImpulse = step.dt * m_maxForce;
    // The vector is shortened as a whole, which keeps its direction and bounds friction equally in
    // all directions. With a limit of 2.5, a total of (3, 4) has length 5 and becomes (1.5, 2).
    if (m_linearImpulse.lengthSquared() > maxImpulse * maxImpulse) {
      m_linearImpulse.normalize();
      m_linearImpulse.multiply(maxImpulse);
    }
    impulseV = sub(m_linearImpulse, old);
    A.m_linearVelocity.subtract(mul(mA, impulseV));
    wA -= iA * cross(rA, impulseV);
    B.m_linearVelocity.add(mul(mB, impulseV));
    wB += iB * cross(rB, impulseV);
  }
  A.m_angularVelocity = wA;
  B.m_angularVelocity = wB;
}

// Friction has no target position, so there is no error to correct and the joint reports itself
// solved.
bool B2FrictionJoint::solvePositionConstraints(double) {
  return true;
}

DD_DEFINE_CLASS(B2FrictionJoint, "box2D.dynamics.joints.B2FrictionJoint")

void B2FrictionJoint::registerClass() {
  using J = B2FrictionJoint;
  core::ClassBuilder<J> b(staticClass());
  b.parent<B2Joint>().constructor([](core::Args a) -> core::Ref<core::Object> {
    return core::make<J>(ByName::object<B2FrictionJointDef>(a, 0));
  });
  ByName::objectMember(b, "m_localAnchorA", &J::m_localAnchorA);
  ByName::objectMember(b, "m_localAnchorB", &J::m_localAnchorB);
  ByName::objectMember(b, "m_linearMass", &J::m_linearMass);
  b.field("m_angularMass", &J::m_angularMass);
  ByName::objectMember(b, "m_linearImpulse", &J::m_linearImpulse);
  b.field("m_angularImpulse", &J::m_angularImpulse)
      .field("m_maxForce", &J::m_maxForce)
      .field("m_maxTorque", &J::m_maxTorque)
      .method("getMaxForce", &J::getMaxForce)
      .method("setMaxForce", &J::setMaxForce)
      .method("getMaxTorque", &J::getMaxTorque)
      .method("setMaxTorque", &J::setMaxTorque);
  B2Joint::registerKind(B2Joint::e_frictionJoint, &B2Joint::makeKind<J, B2FrictionJointDef>);
}

}  // namespace box2D::dynamics::joints
