/*
 * Pins two bodies together at one point, with an optional motor and an optional range for their
 * relative angle. In each step initVelocityConstraints picks the limit state and builds the mass
 * terms, solveVelocityConstraints then works on the velocities, and solvePositionConstraints
 * removes remaining drift. m_impulse carries the point impulse in x and y and the limit's in z,
 * while the motor has its own total. Throughout, impulses are subtracted from body A and added to
 * body B, so a positive angular impulse increases the joint angle.
 */
#include "box2D/dynamics/joints/B2RevoluteJoint.h"

#include <cmath>

#include "box2D/common/B2Settings.h"
#include "box2D/common/ByName.h"
#include "box2D/common/math/B2Math.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2TimeStep.h"
#include "box2D/dynamics/joints/B2RevoluteJointDef.h"
#include "box2D/dynamics/joints/jointMath.h"
#include "core/ClassBuilder.h"

namespace box2D::dynamics::joints {

using common::B2Settings;
using common::ByName;
using common::math::B2Math;
using common::math::B2Vec2;
using common::math::B2Vec3;
using namespace detail;

// One scratch vector for all joints of this class; solvePositionConstraints overwrites it on each
// call, so its content means nothing between calls.
B2Vec2 B2RevoluteJoint::tImpulse;

B2RevoluteJoint::B2RevoluteJoint(const B2RevoluteJointDef& def) : B2Joint(def) {
  m_localAnchor1 = def.localAnchorA;
  m_localAnchor2 = def.localAnchorB;
  m_referenceAngle = def.referenceAngle;
  m_lowerAngle = def.lowerAngle;
  m_upperAngle = def.upperAngle;
  m_maxMotorTorque = def.maxMotorTorque;
  m_motorSpeed = def.motorSpeed;
  m_enableLimit = def.enableLimit;
  m_enableMotor = def.enableMotor;
}

B2Vec2 B2RevoluteJoint::getAnchorA() {
  return m_bodyA->getWorldPoint(m_localAnchor1);
}
B2Vec2 B2RevoluteJoint::getAnchorB() {
  return m_bodyB->getWorldPoint(m_localAnchor2);
}
B2Vec2 B2RevoluteJoint::getReactionForce(double inv_dt) {
  return B2Vec2(inv_dt * m_impulse.x, inv_dt * m_impulse.y);
}
// Covers the limit's torque only; the motor's impulse is kept in m_motorImpulse.
double B2RevoluteJoint::getReactionTorque(double inv_dt) {
  return inv_dt * m_impulse.z;
}

// Not wrapped to a single turn, so windings count: B at 7.0, A at 0.5 and a reference of 0.5 give
// 6.0. The limits are compared with this same unwrapped value.
double B2RevoluteJoint::getJointAngle() const {
  return m_bodyB->m_sweep.a - m_bodyA->m_sweep.a - m_referenceAngle;
}
double B2RevoluteJoint::getJointSpeed() const {
  return m_bodyB->m_angularVelocity - m_bodyA->m_angularVelocity;
}

bool B2RevoluteJoint::isMotorEnabled() {
  wakeBodies();
  return m_enableMotor;
}

void B2RevoluteJoint::setMotorSpeed(double speed) {
  // A sleeping pair is not simulated, so without the wake-up the new speed would have no effect
  // until something else disturbed the bodies.
  wakeBodies();
  m_motorSpeed = speed;
}

void B2RevoluteJoint::initVelocityConstraints(const B2TimeStep& step) {
  B2Body& A = *m_bodyA;
  B2Body& B = *m_bodyB;
  const B2Vec2 r1 = rotate(A.m_xf.R, sub(m_localAnchor1, A.m_sweep.localCenter));
  const B2Vec2 r2 = rotate(B.m_xf.R, sub(m_localAnchor2, B.m_sweep.localCenter));
  const double mA = A.m_invMass, mB = B.m_invMass, iA = A.m_invI, iB = B.m_invI;

  // A symmetric 3x3 matrix that maps an impulse (x, y, angular) to the change in relative anchor
  // velocity and spin; solving with it gives the impulse for a wanted change. With r1 = (1, 0), r2
  // = (-1, 0) and all inverse masses and inertias 1, the diagonal is 2, 4, 2 and the other entries
  // are 0.
  m_mass.col1.x = mA + mB + r1.y * r1.y * iA + r2.y * r2.y * iB;
  m_mass.col2.x = -r1.y * r1.x * iA - r2.y * r2.x * iB;
  m_mass.col3.x = -r1.y * iA - r2.y * iB;
  m_mass.col1.y = m_mass.col2.x;
  m_mass.col2.y = mA + mB + r1.x * r1.x * iA + r2.x * r2.x * iB;
  m_mass.col3.y = r1.x * iA + r2.x * iB;
  m_mass.col1.z = m_mass.col3.x;
  m_mass.col2.z = m_mass.col3.y;
  m_mass.col3.z = iA + iB;

  // If neither body can turn, the sum stays 0 and is not inverted, so the impulses scaled by it
  // are 0 too.
  m_motorMass = iA + iB;
  if (m_motorMass > kMinNormal) m_motorMass = 1.0 / m_motorMass;

  // Clears the total so that a motor switched off is not replayed by the warm start below.
  if (!m_enableMotor) m_motorImpulse = 0.0;

  if (m_enableLimit) {
    const double jointAngle = B.m_sweep.a - A.m_sweep.a - m_referenceAngle;
    // A range narrower than twice the slop is treated as a fixed angle, held in both directions,
    // instead of flipping between the two limits.
    if (std::abs(m_upperAngle - m_lowerAngle) < 2.0 * B2Settings::b2_angularSlop) {
      m_limitState = e_equalLimits;
    } else if (m_lowerAngle >= jointAngle) {
      // The two limits push in opposite directions, so an impulse gathered in another state must
      // not be carried into this one. While the state stays the same, it is kept for warm
      // starting.
      if (m_limitState != e_atLowerLimit) m_impulse.z = 0.0;
      m_limitState = e_atLowerLimit;
    } else if (jointAngle >= m_upperAngle) {
      if (m_limitState != e_atUpperLimit) m_impulse.z = 0.0;
      m_limitState = e_atUpperLimit;
    } else {
      m_limitState = e_inactiveLimit;
      m_impulse.z = 0.0;
    }
  } else {
    // A limit switched off lets go at once instead of warm starting its old push.
    m_limitState = e_inactiveLimit;
    m_impulse.z = 0.0;
  }

  if (step.warmStarting) {
    m_impulse.x *= step.dtRatio;
    m_impulse.y *= step.dtRatio;
    m_motorImpulse *= step.dtRatio;
    const B2Vec2 P(m_impulse.x, m_impulse.y);
    // Motor and limit act about the same axis, so their impulses are applied as one torque
    // impulse.
    const double L = m_motorImpulse + m_impulse.z;
    A.m_linearVelocity.subtract(mul(mA, P));
    A.m_angularVelocity -= iA * (cross(r1, P) + L);
    B.m_linearVelocity.add(mul(mB, P));
    B.m_angularVelocity += iB * (cross(r2, P) + L);
  } else {
    m_impulse.setZero();
    m_motorImpulse = 0.0;
  }
}

void B2RevoluteJoint::solveVelocityConstraints(const B2TimeStep& step) {
  B2Body& A = *m_bodyA;
  B2Body& B = *m_bodyB;
  // The solve works on local copies that are written back at the end; nothing in between may read
  // the bodies' own velocities expecting current values.
  B2Vec2 vA = A.m_linearVelocity;
  double wA = A.m_angularVelocity;
  B2Vec2 vB = B.m_linearVelocity;
  double wB = B.m_angularVelocity;
  const double mA = A.m_invMass, mB = B.m_invMass, iA = A.m_invI, iB = B.m_invI;

  // With equal limits the angle is fixed, so the motor would only fight the limit and is skipped.
  if (m_enableMotor && m_limitState != e_equalLimits) {
    const double Cdot = wB - wA - m_motorSpeed;
    const double old = m_motorImpulse;
    const double maxImpulse = step.dt * m_maxMotorTorque;
    // The cap is on the total for the step. A torque of 60 over 1/60 s allows 1: if the total is
    // 0.8 and 0.5 more is wanted, the total stops at 1 and only 0.2 is applied.
    m_motorImpulse = B2Math::clamp(old - m_motorMass * Cdot, -maxImpulse, maxImpulse);
    const double impulse = m_motorImpulse - old;
    wA -= iA * impulse;
    wB += iB * impulse;
  }

  const B2Vec2 r1 = rotate(A.m_xf.R, sub(m_localAnchor1, A.m_sweep.localCenter));
  const B2Vec2 r2 = rotate(B.m_xf.R, sub(m_localAnchor2, B.m_sweep.localCenter));
  // The relative velocity of the two anchor points, which the joint drives to zero. It is computed
  // after the motor has changed wA and wB, so the point solve also cancels any separation the
  // motor causes.
  const B2Vec2 Cdot1 = sub(add(vB, cross(wB, r2)), add(vA, cross(wA, r1)));

  if (m_enableLimit && m_limitState != e_inactiveLimit) {
    const double Cdot2 = wB - wA;
    // Point and limit are solved together because an impulse at the anchor also turns the bodies.
    m_mass.solve33(impulse3, -Cdot1.x, -Cdot1.y, -Cdot2);
    bool accumulate = true;
    // Equal limits skip this sign test, since they may push either way.
    if (m_limitState == e_atLowerLimit || m_limitState == e_atUpperLimit) {
      // The sign is tested on the total, as one iteration may rightly give back part of an earlier
      // push. At the lower limit, a stored 0.5 with a change of -0.3 is accepted and leaves 0.2.
      const double newZ = m_impulse.z + impulse3.z;
      const bool letsGo = m_limitState == e_atLowerLimit ? newZ < 0.0 : newZ > 0.0;
      if (letsGo) {
        // The limit may only push away from its side: drop its impulse, solve the point.
        m_mass.solve22(reduced, -Cdot1.x, -Cdot1.y);
        // The z part cancels exactly what the limit had applied so far. With a stored 0.5 and a
        // solved change of -0.8, the total would be -0.3, so -0.5 is applied and the total ends at
        // 0.
        impulse3.set(reduced.x, reduced.y, -m_impulse.z);
        m_impulse.x += reduced.x;
        m_impulse.y += reduced.y;
        m_impulse.z = 0.0;
        accumulate = false;
      }
    }
    // The accumulated impulse grows with what is applied, so warm starting, the clamp
    // and the reaction see the limit's full push.
    if (accumulate) m_impulse.add(impulse3);
    const B2Vec2 P(impulse3.x, impulse3.y);
    vA.subtract(mul(mA, P));
    wA -= iA * (cross(r1, P) + impulse3.z);
    vB.add(mul(mB, P));
    wB += iB * (cross(r2, P) + impulse3.z);
  } else {
    // With no active limit the relative spin is free, so only the 2x2 point part of the matrix is
    // solved.
    m_mass.solve22(impulse2, -Cdot1.x, -Cdot1.y);
    m_impulse.x += impulse2.x;
    m_impulse.y += impulse2.y;
    vA.subtract(mul(mA, impulse2));
    wA -= iA * cross(r1, impulse2);
    vB.add(mul(mB, impulse2));
    wB += iB * cross(r2, impulse2);
  }

  A.m_linearVelocity = vA;
  A.m_angularVelocity = wA;
  B.m_linearVelocity = vB;
  B.m_angularVelocity = wB;
}

bool B2RevoluteJoint::solvePositionConstraints(double) {
  B2Body& A = *m_bodyA;
  B2Body& B = *m_bodyB;
  const double mA = A.m_invMass, mB = B.m_invMass, iA = A.m_invI, iB = B.m_invI;
  double angularError = 0.0;

  // The angle is corrected before the point, because turning the bodies moves their anchors and
  // the point solve below has to see that.
  if (m_enableLimit && m_limitState != e_inactiveLimit) {
    const double angle = B.m_sweep.a - A.m_sweep.a - m_referenceAngle;
    const double maxC = B2Settings::b2_maxAngularCorrection;
    double limitImpulse = 0.0;
    if (m_limitState == e_equalLimits) {
      const double C = B2Math::clamp(angle - m_lowerAngle, -maxC, maxC);
      limitImpulse = -m_motorMass * C;
      angularError = std::abs(C);
    } else if (m_limitState == e_atLowerLimit) {
      // C is negative when the angle is below the limit. With limit 0.5, angle 0.4 and slop 0.03,
      // the error is 0.1 and C becomes -0.07; inertias of 1 give a mass of 0.5 and an impulse of
      // 0.035, which turns each body by 0.035 and brings the angle to 0.47.
      double C = angle - m_lowerAngle;
      angularError = -C;
      C = B2Math::clamp(C + B2Settings::b2_angularSlop, -maxC, 0.0);
      limitImpulse = -m_motorMass * C;
    } else {
      // The mirror case: C is positive past the upper limit, so the impulse is negative and closes
      // the angle. An angle back inside the range gives a negative error, which passes the final
      // test.
      double C = angle - m_upperAngle;
      angularError = C;
      C = B2Math::clamp(C - B2Settings::b2_angularSlop, 0.0, maxC);
      limitImpulse = -m_motorMass * C;
    }
    A.m_sweep.a -= iA * limitImpulse;
    B.m_sweep.a += iB * limitImpulse;
    A.synchronizeTransform();
    B.synchronizeTransform();
  }

  const B2Vec2 r1 = rotate(A.m_xf.R, sub(m_localAnchor1, A.m_sweep.localCenter));
  const B2Vec2 r2 = rotate(B.m_xf.R, sub(m_localAnchor2, B.m_sweep.localCenter));
  B2Vec2 C = sub(add(B.m_sweep.c, r2), add(A.m_sweep.c, r1));
  // Taken before any correction of the point, so a call that closes a large gap still returns
  // false and the next one confirms the result.
  const double positionError = C.length();

  const double kTol = 10.0 * B2Settings::b2_linearSlop;
  const double m = mA + mB;
  // Two bodies that cannot translate have nothing to pre-correct.
  if (C.lengthSquared() > kTol * kTol && m > 0.0) {
    // A large gap is first halved by moving the centres alone, shared by inverse mass. With equal
    // masses and a gap of 4, each body moves 1 and 2 remain for the solve below, which also turns
    // the bodies.
    const B2Vec2 impulse = mul(1.0 / m, C);
    A.m_sweep.c.add(mul(0.5 * mA, impulse));
    B.m_sweep.c.subtract(mul(0.5 * mB, impulse));
    C = sub(add(B.m_sweep.c, r2), add(A.m_sweep.c, r1));
  }

  // The 2x2 matrix for the point is the sum of three parts: the linear share of both bodies, the
  // turning share of A and the turning share of B.
  K1.col1.set(m, 0.0);
  K1.col2.set(0.0, m);
  K2.col1.set(iA * r1.y * r1.y, -iA * r1.x * r1.y);
  K2.col2.set(-iA * r1.x * r1.y, iA * r1.x * r1.x);
  K3.col1.set(iB * r2.y * r2.y, -iB * r2.x * r2.y);
  K3.col2.set(-iB * r2.x * r2.y, iB * r2.x * r2.x);
  K.setM(K1);
  K.addM(K2);
  K.addM(K3);
  // Finds the impulse that closes the remaining gap, hence the negated C.
  K.solve(tImpulse, -C.x, -C.y);

  A.m_sweep.c.subtract(mul(mA, tImpulse));
  A.m_sweep.a -= iA * cross(r1, tImpulse);
  B.m_sweep.c.add(mul(mB, tImpulse));
  B.m_sweep.a += iB * cross(r2, tImpulse);
  A.synchronizeTransform();
  B.synchronizeTransform();

  return positionError <= B2Settings::b2_linearSlop && angularError <= B2Settings::b2_angularSlop;
}

DD_DEFINE_CLASS(B2RevoluteJoint, "box2D.dynamics.joints.B2RevoluteJoint")

void B2RevoluteJoint::registerClass() {
  using J = B2RevoluteJoint;
  core::ClassBuilder<J> b(staticClass());
  b.parent<B2Joint>().constructor([](core::Args a) -> core::Ref<core::Object> {
    return core::make<J>(ByName::object<B2RevoluteJointDef>(a, 0));
  });
  ByName::objectMember(b, "K", &J::K);
  ByName::objectMember(b, "K1", &J::K1);
  ByName::objectMember(b, "K2", &J::K2);
  ByName::objectMember(b, "K3", &J::K3);
  ByName::objectMember(b, "impulse3", &J::impulse3);
  ByName::objectMember(b, "impulse2", &J::impulse2);
  ByName::objectMember(b, "reduced", &J::reduced);
  ByName::objectMember(b, "m_localAnchor1", &J::m_localAnchor1);
  ByName::objectMember(b, "m_localAnchor2", &J::m_localAnchor2);
  ByName::objectMember(b, "m_impulse", &J::m_impulse);
  b.field("m_motorImpulse", &J::m_motorImpulse);
  ByName::objectMember(b, "m_mass", &J::m_mass);
  b.field("m_motorMass", &J::m_motorMass)
      .field("m_enableMotor", &J::m_enableMotor)
      .field("m_maxMotorTorque", &J::m_maxMotorTorque)
      .field("m_motorSpeed", &J::m_motorSpeed)
      .field("m_enableLimit", &J::m_enableLimit)
      .field("m_referenceAngle", &J::m_referenceAngle)
      .field("m_lowerAngle", &J::m_lowerAngle)
      .field("m_upperAngle", &J::m_upperAngle)
      .field("m_limitState", &J::m_limitState)
      .method("getJointAngle", &J::getJointAngle)
      .method("getJointSpeed", &J::getJointSpeed)
      .method("isLimitEnabled", &J::isLimitEnabled)
      .method("enableLimit", &J::enableLimit)
      .method("getLowerLimit", &J::getLowerLimit)
      .method("getUpperLimit", &J::getUpperLimit)
      .method("setLimits", &J::setLimits)
      .method("isMotorEnabled", &J::isMotorEnabled)
      .method("enableMotor", &J::enableMotor)
      .method("setMotorSpeed", &J::setMotorSpeed)
      .method("getMotorSpeed", &J::getMotorSpeed)
      .method("setMaxMotorTorque", &J::setMaxMotorTorque)
      .method("getMotorTorque", &J::getMotorTorque)
      .staticValue("tImpulse", [] { return ByName::pooled(&tImpulse); });
  // Joins the revolute type value to the function that builds this joint from a
  // B2RevoluteJointDef.
  B2Joint::registerKind(B2Joint::e_revoluteJoint, &B2Joint::makeKind<J, B2RevoluteJointDef>);
}

}  // namespace box2D::dynamics::joints
