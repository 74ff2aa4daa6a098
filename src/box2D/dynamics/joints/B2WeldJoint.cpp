/*
 * Keeps two bodies rigidly joined by solving for a linear and an angular impulse together. For
 * each step initVelocityConstraints builds the matrix in m_mass and applies the stored impulse,
 * and the velocity passes then reuse that matrix. The position pass rebuilds m_mass from the
 * current poses and moves the bodies directly, so velocity passes need a fresh
 * initVelocityConstraints after it. m_impulse carries the running total between steps and feeds
 * the reaction getters.
 */
#include "box2D/dynamics/joints/B2WeldJoint.h"

#include <cmath>

#include "box2D/common/B2Settings.h"
#include "box2D/common/ByName.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2TimeStep.h"
#include "box2D/dynamics/joints/B2WeldJointDef.h"
#include "box2D/dynamics/joints/jointMath.h"
#include "core/ClassBuilder.h"

namespace box2D::dynamics::joints {

using common::B2Settings;
using common::ByName;
using common::math::B2Vec2;
using common::math::B2Vec3;
using namespace detail;

B2WeldJoint::B2WeldJoint(const B2WeldJointDef& def) : B2Joint(def) {
  m_localAnchorA = def.localAnchorA;
  m_localAnchorB = def.localAnchorB;
  m_referenceAngle = def.referenceAngle;
}

B2Vec2 B2WeldJoint::getAnchorA() {
  return m_bodyA->getWorldPoint(m_localAnchorA);
}
B2Vec2 B2WeldJoint::getAnchorB() {
  return m_bodyB->getWorldPoint(m_localAnchorB);
}
// Impulse divided by step time: an impulse x of 0.5 with inv_dt 60 gives a force x of 30.
B2Vec2 B2WeldJoint::getReactionForce(double inv_dt) {
  return B2Vec2(inv_dt * m_impulse.x, inv_dt * m_impulse.y);
}
double B2WeldJoint::getReactionTorque(double inv_dt) {
  return inv_dt * m_impulse.z;
}

// K is symmetric, so six entries are computed and three mirrored. With all inverse masses and
// inertias 1, rA = (1, 0) and rB = (-1, 0), the diagonal is 2, 4, 2 and the other entries are 0.
void B2WeldJoint::computeMass(const B2Vec2& rA, const B2Vec2& rB) {
  const double mA = m_bodyA->m_invMass, mB = m_bodyB->m_invMass, iA = m_bodyA->m_invI, iB = m_bodyB->m_invI;
  m_mass.col1.x = mA + mB + rA.y * rA.y * iA + rB.y * rB.y * iB;
  m_mass.col2.x = -rA.y * rA.x * iA - rB.y * rB.x * iB;
  m_mass.col3.x = -rA.y * iA - rB.y * iB;
  m_mass.col1.y = m_mass.col2.x;
  m_mass.col2.y = mA + mB + rA.x * rA.x * iA + rB.x * rB.x * iB;
  m_mass.col3.y = rA.x * iA + rB.x * iB;
  m_mass.col1.z = m_mass.col3.x;
  m_mass.col2.z = m_mass.col3.y;
  m_mass.col3.z = iA + iB;
}

// Reads K from m_mass, so computeMass must have run first. Callers pass the negated error, which
// makes the result the impulse that cancels it.
B2Vec3 B2WeldJoint::solve(double bx, double by, double bz) const {
  B2Vec3 out;
  if (m_mass.col3.z == 0.0) {
    // Neither body can turn: the angle row is empty, but the point rows still hold, so
    // fixed-rotation bodies stay welded.
    B2Vec2 xy;
    m_mass.solve22(xy, bx, by);
    out.set(xy.x, xy.y, 0.0);
  } else {
    m_mass.solve33(out, bx, by, bz);
  }
  return out;
}

void B2WeldJoint::initVelocityConstraints(const B2TimeStep& step) {
  B2Body& A = *m_bodyA;
  B2Body& B = *m_bodyB;
  // The arm runs from the centre of mass, not the body origin, because the linear velocity and
  // m_sweep.c belong to that centre.
  const B2Vec2 rA = rotate(A.m_xf.R, sub(m_localAnchorA, A.m_sweep.localCenter));
  const B2Vec2 rB = rotate(B.m_xf.R, sub(m_localAnchorB, B.m_sweep.localCenter));
  computeMass(rA, rB);
  if (step.warmStarting) {
    // An impulse grows with step length, so last step's total is rescaled before reuse. The scaled
    // value stays in m_impulse as the start of this step's total.
    m_impulse.multiply(step.dtRatio);
    const B2Vec2 P(m_impulse.x, m_impulse.y);
    A.m_linearVelocity.subtract(mul(A.m_invMass, P));
    A.m_angularVelocity -= A.m_invI * (cross(rA, P) + m_impulse.z);
    B.m_linearVelocity.add(mul(B.m_invMass, P));
    B.m_angularVelocity += B.m_invI * (cross(rB, P) + m_impulse.z);
  } else {
    // Without this the old total would leak into the reaction getters and into the sums of the
    // passes that follow.
    m_impulse.setZero();
  }
}

void B2WeldJoint::solveVelocityConstraints(const B2TimeStep&) {
  B2Body& A = *m_bodyA;
  B2Body& B = *m_bodyB;
  const B2Vec2 rA = rotate(A.m_xf.R, sub(m_localAnchorA, A.m_sweep.localCenter));
  const B2Vec2 rB = rotate(B.m_xf.R, sub(m_localAnchorB, B.m_sweep.localCenter));
  // Velocity of B's anchor minus that of A's; a weld needs it to be zero.
  const B2Vec2 Cdot1 = sub(add(B.m_linearVelocity, cross(B.m_angularVelocity, rB)),
                           add(A.m_linearVelocity, cross(A.m_angularVelocity, rA)));
  const double Cdot2 = B.m_angularVelocity - A.m_angularVelocity;
  const B2Vec3 impulse = solve(-Cdot1.x, -Cdot1.y, -Cdot2);
  // The total is kept for the getters and the next warm start, but only this pass's increment is
  // applied to the bodies below.
  m_impulse.add(impulse);
  const B2Vec2 P(impulse.x, impulse.y);
  // A takes the opposite of what B takes, so the pair's total momentum is unchanged.
  A.m_linearVelocity.subtract(mul(A.m_invMass, P));
  A.m_angularVelocity -= A.m_invI * (cross(rA, P) + impulse.z);
  B.m_linearVelocity.add(mul(B.m_invMass, P));
  B.m_angularVelocity += B.m_invI * (cross(rB, P) + impulse.z);
}

bool B2WeldJoint::solvePositionConstraints(double) {
  B2Body& A = *m_bodyA;
  B2Body& B = *m_bodyB;
  const B2Vec2 rA = rotate(A.m_xf.R, sub(m_localAnchorA, A.m_sweep.localCenter));
  const B2Vec2 rB = rotate(B.m_xf.R, sub(m_localAnchorB, B.m_sweep.localCenter));
  const B2Vec2 C1 = sub(add(B.m_sweep.c, rB), add(A.m_sweep.c, rA));
  const double C2 = B.m_sweep.a - A.m_sweep.a - m_referenceAngle;
  // Both errors are taken before the correction, so the result says whether the joint was within
  // tolerance on entry; a pass that removes a large error still returns false.
  const double positionError = C1.length();
  const double angularError = std::abs(C2);
  // The poses may have moved since the matrix was last built, so it is rebuilt for these arms.
  computeMass(rA, rB);
  // This impulse shifts positions and angles only; it is not added to m_impulse, so it does not
  // show up as a reaction force.
  const B2Vec3 impulse = solve(-C1.x, -C1.y, -C2);
  const B2Vec2 P(impulse.x, impulse.y);
  A.m_sweep.c.subtract(mul(A.m_invMass, P));
  A.m_sweep.a -= A.m_invI * (cross(rA, P) + impulse.z);
  B.m_sweep.c.add(mul(B.m_invMass, P));
  B.m_sweep.a += B.m_invI * (cross(rB, P) + impulse.z);
  // The arms are computed from m_xf, so the transforms must follow the changed sweeps before the
  // next pass reads them.
  A.synchronizeTransform();
  B.synchronizeTransform();
  return positionError <= B2Settings::b2_linearSlop && angularError <= B2Settings::b2_angularSlop;
}

DD_DEFINE_CLASS(B2WeldJoint, "box2D.dynamics.joints.B2WeldJoint")

void B2WeldJoint::registerClass() {
  using J = B2WeldJoint;
  core::ClassBuilder<J> b(staticClass());
  b.parent<B2Joint>().constructor([](core::Args a) -> core::Ref<core::Object> {
    return core::make<J>(ByName::object<B2WeldJointDef>(a, 0));
  });
  ByName::objectMember(b, "m_localAnchorA", &J::m_localAnchorA);
  ByName::objectMember(b, "m_localAnchorB", &J::m_localAnchorB);
  b.field("m_referenceAngle", &J::m_referenceAngle);
  ByName::objectMember(b, "m_impulse", &J::m_impulse);
  ByName::objectMember(b, "m_mass", &J::m_mass);
  B2Joint::registerKind(B2Joint::e_weldJoint, &B2Joint::makeKind<J, B2WeldJointDef>);
}

}  // namespace box2D::dynamics::joints
