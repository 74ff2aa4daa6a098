/*
 * Keeps two roped bodies within a shared length budget and within a maximum for each rope, using
 * impulses that can pull but not push. The constructor fixes the budget and the maxima. At each
 * step initVelocityConstraints has to run first: it decides which of the three constraints are
 * active and computes the rope directions and masses that both solvers then read. The velocity
 * solver adds to running impulse totals, which also seed the next step when warm starting is on.
 * The position solver corrects leftover stretch by moving the bodies' centres and angles directly.
 */
#include "box2D/dynamics/joints/B2PulleyJoint.h"

#include <algorithm>

#include "box2D/common/B2Settings.h"
#include "box2D/common/ByName.h"
#include "box2D/common/math/B2Math.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2TimeStep.h"
#include "box2D/dynamics/B2World.h"
#include "box2D/dynamics/joints/B2PulleyJointDef.h"
#include "box2D/dynamics/joints/jointMath.h"
#include "core/ClassBuilder.h"

namespace box2D::dynamics::joints {

using common::B2Settings;
using common::ByName;
using common::math::B2Math;
using common::math::B2Vec2;
using namespace detail;

// Read when a joint or its definition works out rope maxima, so a later change does not reach
// joints already built.
double B2PulleyJoint::b2_minPulleyLength = 2.0;

namespace {
// A zero result makes any impulse multiplied by it vanish, so an immovable side drops out without
// a special case in the solvers.
double inverseOrZero(double k) {
  return k != 0.0 ? 1.0 / k : 0.0;
}

// Points a rope's direction from its ground anchor to its body anchor; none when shorter
// than the slop.
double normalizeRope(B2Vec2& u) {
  // The length is taken before u is changed and returned even when u becomes zero, so callers
  // still compare the true length with their limits. With a zero direction the rope applies no
  // impulse in that pass.
  const double len = u.length();
  if (len > B2Settings::b2_linearSlop)
    u.multiply(1.0 / len);
  else
    u.setZero();
  return len;
}
}  // namespace

B2PulleyJoint::B2PulleyJoint(const B2PulleyJointDef& def) : B2Joint(def) {
  // Checked first because the ratio is a divisor in the second maximum below.
  common::B2Settings::b2Assert(def.ratio > 0.0);
  // The ground is the first body's world's; a body held past its world has none.
  m_ground = core::Ref<B2Body>(m_bodyA->world().m_groundBody);
  const B2Vec2& g = m_ground->m_xf.position;
  // Ground anchors come in as world points and are kept as offsets from the ground body's
  // position; getGroundAnchorA and getGroundAnchorB add that position back.
  m_groundAnchor1 = sub(def.groundAnchorA, g);
  m_groundAnchor2 = sub(def.groundAnchorB, g);
  m_localAnchor1 = def.localAnchorA;
  m_localAnchor2 = def.localAnchorB;
  m_ratio = def.ratio;
  // The budget that length1 + ratio * length2 may not exceed. Lengths 10 and 6 with ratio 2 give
  // 22.
  m_constant = def.lengthA + m_ratio * def.lengthB;
  // The definition can tighten a maximum but not loosen it past the point where the other rope
  // would be shorter than the minimum. With a budget of 22, ratio 2 and minimum 2, rope A is
  // capped at 22 - 4 = 18 and rope B at (22 - 2) / 2 = 10.
  m_maxLength1 = std::min(def.maxLengthA, m_constant - m_ratio * b2_minPulleyLength);
  m_maxLength2 = std::min(def.maxLengthB, (m_constant - b2_minPulleyLength) / m_ratio);
}

B2Vec2 B2PulleyJoint::getAnchorA() {
  return m_bodyA->getWorldPoint(m_localAnchor1);
}
B2Vec2 B2PulleyJoint::getAnchorB() {
  return m_bodyB->getWorldPoint(m_localAnchor2);
}
// Built from the impulse total and direction the last step left behind, so it is zero when that
// step found the pulley slack.
B2Vec2 B2PulleyJoint::getReactionForce(double inv_dt) {
  return mul(inv_dt * m_impulse, m_u2);
}
double B2PulleyJoint::getReactionTorque(double) {
  return 0.0;
}

B2Vec2 B2PulleyJoint::getGroundAnchorA() const {
  return add(m_ground->m_xf.position, m_groundAnchor1);
}
B2Vec2 B2PulleyJoint::getGroundAnchorB() const {
  return add(m_ground->m_xf.position, m_groundAnchor2);
}
// Measured afresh from the body's transform rather than taken from the solver, so it can slightly
// exceed the maximum while stretch is still being corrected.
double B2PulleyJoint::getLength1() const {
  return sub(m_bodyA->getWorldPoint(m_localAnchor1), getGroundAnchorA()).length();
}
double B2PulleyJoint::getLength2() const {
  return sub(m_bodyB->getWorldPoint(m_localAnchor2), getGroundAnchorB()).length();
}

void B2PulleyJoint::initVelocityConstraints(const B2TimeStep& step) {
  B2Body& A = *m_bodyA;
  B2Body& B = *m_bodyB;
  // Lever arms run from each centre of mass to its anchor, because the sweep centre and the
  // angular terms refer to the centre of mass, not to the body's origin.
  const B2Vec2 r1 = rotate(A.m_xf.R, sub(m_localAnchor1, A.m_sweep.localCenter));
  const B2Vec2 r2 = rotate(B.m_xf.R, sub(m_localAnchor2, B.m_sweep.localCenter));
  const B2Vec2 s1 = getGroundAnchorA();
  const B2Vec2 s2 = getGroundAnchorB();
  m_u1 = sub(add(A.m_sweep.c, r1), s1);
  m_u2 = sub(add(B.m_sweep.c, r2), s2);
  const double length1 = normalizeRope(m_u1);
  const double length2 = normalizeRope(m_u2);

  // Positive C is unused rope. With a budget of 22, ratio 2 and lengths 9 and 6, C is 1 and the
  // pulley is slack; at lengths 10 and 6 it is 0 and the constraint becomes active.
  const double C = m_constant - length1 - m_ratio * length2;
  if (C > 0.0) {
    m_state = e_inactiveLimit;
    // The total is dropped while slack, otherwise warm starting would replay an old pull on a
    // loose rope.
    m_impulse = 0.0;
  } else {
    m_state = e_atUpperLimit;
  }
  // Each rope's own limit is judged apart from the pulley, so all three constraints can be active
  // in the same step.
  if (length1 < m_maxLength1) {
    m_limitState1 = e_inactiveLimit;
    m_limitImpulse1 = 0.0;
  } else {
    m_limitState1 = e_atUpperLimit;
  }
  if (length2 < m_maxLength2) {
    m_limitState2 = e_inactiveLimit;
    m_limitImpulse2 = 0.0;
  } else {
    m_limitState2 = e_atUpperLimit;
  }

  const double cr1u = cross(r1, m_u1);
  const double cr2u = cross(r2, m_u2);
  // How readily the anchor moves along its rope: the linear share plus the share from turning. A
  // rope in line with the centre of mass has a zero cross product and so no turning share.
  const double k1 = A.m_invMass + A.m_invI * cr1u * cr1u;
  const double k2 = B.m_invMass + B.m_invI * cr2u * cr2u;
  // A side that cannot move (a static body) gets no mass instead of an infinite one.
  m_limitMass1 = inverseOrZero(k1);
  m_limitMass2 = inverseOrZero(k2);
  // Rope B counts with the ratio squared, once for its weight in the length sum and once for the
  // impulse it receives. With both k values 1 and ratio 2, the mass is 1 / (1 + 4) = 0.2.
  m_pulleyMass = inverseOrZero(k1 + m_ratio * m_ratio * k2);

  if (step.warmStarting) {
    // An impulse is force times time, so the totals are rescaled when the step length changes:
    // with dtRatio 0.5, a stored 4 becomes 2.
    m_impulse *= step.dtRatio;
    m_limitImpulse1 *= step.dtRatio;
    m_limitImpulse2 *= step.dtRatio;
    // The directions point from ground anchor to body, so the minus sign makes these impulses pull
    // the bodies back towards their anchors.
    const B2Vec2 P1 = mul(-(m_impulse + m_limitImpulse1), m_u1);
    const B2Vec2 P2 = mul(-m_ratio * m_impulse - m_limitImpulse2, m_u2);
    A.m_linearVelocity.add(mul(A.m_invMass, P1));
    A.m_angularVelocity += A.m_invI * cross(r1, P1);
    B.m_linearVelocity.add(mul(B.m_invMass, P2));
    B.m_angularVelocity += B.m_invI * cross(r2, P2);
  } else {
    // Without warm starting the totals must begin at zero, since the solver's clamp works on what
    // has been applied in this step.
    m_impulse = 0.0;
    m_limitImpulse1 = 0.0;
    m_limitImpulse2 = 0.0;
  }
}

void B2PulleyJoint::solveVelocityConstraints(const B2TimeStep&) {
  B2Body& A = *m_bodyA;
  B2Body& B = *m_bodyB;
  const B2Vec2 r1 = rotate(A.m_xf.R, sub(m_localAnchor1, A.m_sweep.localCenter));
  const B2Vec2 r2 = rotate(B.m_xf.R, sub(m_localAnchor2, B.m_sweep.localCenter));
  // The two helpers change the bodies' velocities at once, so each later block reads velocities
  // that already include the earlier impulses.
  auto applyA = [&](const B2Vec2& P) {
    A.m_linearVelocity.add(mul(A.m_invMass, P));
    A.m_angularVelocity += A.m_invI * cross(r1, P);
  };
  auto applyB = [&](const B2Vec2& P) {
    B.m_linearVelocity.add(mul(B.m_invMass, P));
    B.m_angularVelocity += B.m_invI * cross(r2, P);
  };

  if (m_state == e_atUpperLimit) {
    const B2Vec2 v1 = add(A.m_linearVelocity, cross(A.m_angularVelocity, r1));
    const B2Vec2 v2 = add(B.m_linearVelocity, cross(B.m_angularVelocity, r2));
    // Negative when the weighted rope length is growing. With m_u1 = (0, -1), A falling at (0, -3)
    // and B at rest, Cdot is -3.
    const double Cdot = -dot(m_u1, v1) - m_ratio * dot(m_u2, v2);
    const double old = m_impulse;
    // The clamp acts on the running total, not on the single change, so a later iteration may take
    // back part of an earlier pull but the total cannot turn into a push. From a total of 0, mass
    // 0.5 and Cdot -3 give 1.5; a following Cdot of 1 lowers it to 1.0.
    m_impulse = std::max(0.0, old - m_pulleyMass * Cdot);
    const double impulse = m_impulse - old;
    applyA(mul(-impulse, m_u1));
    applyB(mul(-m_ratio * impulse, m_u2));
  }
  // The same one-sided solve for rope A alone. It runs after the pulley, so it only corrects the
  // outward speed that is still left.
  if (m_limitState1 == e_atUpperLimit) {
    const B2Vec2 v1 = add(A.m_linearVelocity, cross(A.m_angularVelocity, r1));
    const double Cdot = -dot(m_u1, v1);
    const double old = m_limitImpulse1;
    m_limitImpulse1 = std::max(0.0, old - m_limitMass1 * Cdot);
    applyA(mul(-(m_limitImpulse1 - old), m_u1));
  }
  if (m_limitState2 == e_atUpperLimit) {
    const B2Vec2 v2 = add(B.m_linearVelocity, cross(B.m_angularVelocity, r2));
    const double Cdot = -dot(m_u2, v2);
    const double old = m_limitImpulse2;
    m_limitImpulse2 = std::max(0.0, old - m_limitMass2 * Cdot);
    applyB(mul(-(m_limitImpulse2 - old), m_u2));
  }
}

bool B2PulleyJoint::solvePositionConstraints(double) {
  B2Body& A = *m_bodyA;
  B2Body& B = *m_bodyB;
  const B2Vec2 s1 = getGroundAnchorA();
  const B2Vec2 s2 = getGroundAnchorB();
  const double slop = B2Settings::b2_linearSlop;
  const double maxC = B2Settings::b2_maxLinearCorrection;
  double linearError = 0.0;
  auto moveA = [&](const B2Vec2& r1, const B2Vec2& p) {
    A.m_sweep.c.add(mul(A.m_invMass, p));
    A.m_sweep.a += A.m_invI * cross(r1, p);
  };
  auto moveB = [&](const B2Vec2& r2, const B2Vec2& p) {
    B.m_sweep.c.add(mul(B.m_invMass, p));
    B.m_sweep.a += B.m_invI * cross(r2, p);
  };

  // The states are those chosen in initVelocityConstraints; they are not decided again here.
  // Directions and lengths are recomputed since the bodies have moved, while the masses are
  // reused.
  if (m_state == e_atUpperLimit) {
    const B2Vec2 r1 = rotate(A.m_xf.R, sub(m_localAnchor1, A.m_sweep.localCenter));
    const B2Vec2 r2 = rotate(B.m_xf.R, sub(m_localAnchor2, B.m_sweep.localCenter));
    m_u1 = sub(add(A.m_sweep.c, r1), s1);
    m_u2 = sub(add(B.m_sweep.c, r2), s2);
    const double length1 = normalizeRope(m_u1);
    const double length2 = normalizeRope(m_u2);
    double C = m_constant - length1 - m_ratio * length2;
    // The error is recorded before the correction, so the result tells how far off the ropes were
    // on entry to each block.
    linearError = std::max(linearError, -C);
    // A stretch up to the slop is left alone and a larger one is corrected by at most maxC per
    // call. With a slop of 0.01, C = -0.03 becomes -0.02, while C = -0.005 becomes 0.
    C = B2Math::clamp(C + slop, -maxC, 0.0);
    const double impulse = -m_pulleyMass * C;
    moveA(r1, mul(-impulse, m_u1));
    moveB(r2, mul(-m_ratio * impulse, m_u2));
    // The rotation matrices must match the new angles before the limit blocks below compute their
    // lever arms from them.
    A.synchronizeTransform();
    B.synchronizeTransform();
  }
  if (m_limitState1 == e_atUpperLimit) {
    const B2Vec2 r1 = rotate(A.m_xf.R, sub(m_localAnchor1, A.m_sweep.localCenter));
    m_u1 = sub(add(A.m_sweep.c, r1), s1);
    const double length1 = normalizeRope(m_u1);
    double C = m_maxLength1 - length1;
    linearError = std::max(linearError, -C);
    C = B2Math::clamp(C + slop, -maxC, 0.0);
    const double impulse = -m_limitMass1 * C;
    moveA(r1, mul(-impulse, m_u1));
    A.synchronizeTransform();
  }
  if (m_limitState2 == e_atUpperLimit) {
    const B2Vec2 r2 = rotate(B.m_xf.R, sub(m_localAnchor2, B.m_sweep.localCenter));
    m_u2 = sub(add(B.m_sweep.c, r2), s2);
    const double length2 = normalizeRope(m_u2);
    double C = m_maxLength2 - length2;
    linearError = std::max(linearError, -C);
    C = B2Math::clamp(C + slop, -maxC, 0.0);
    const double impulse = -m_limitMass2 * C;
    moveB(r2, mul(-impulse, m_u2));
    B.synchronizeTransform();
  }
  // True when no active constraint was stretched by the slop or more; inactive ones add no error.
  return linearError < slop;
}

DD_DEFINE_CLASS(B2PulleyJoint, "box2D.dynamics.joints.B2PulleyJoint")

void B2PulleyJoint::registerClass() {
  using J = B2PulleyJoint;
  core::ClassBuilder<J> b(staticClass());
  b.parent<B2Joint>().constructor([](core::Args a) -> core::Ref<core::Object> {
    return core::make<J>(ByName::object<B2PulleyJointDef>(a, 0));
  });
  ByName::requiredField(b, "m_ground", &J::m_ground);
  ByName::objectMember(b, "m_groundAnchor1", &J::m_groundAnchor1);
  ByName::objectMember(b, "m_groundAnchor2", &J::m_groundAnchor2);
  ByName::objectMember(b, "m_localAnchor1", &J::m_localAnchor1);
  ByName::objectMember(b, "m_localAnchor2", &J::m_localAnchor2);
  ByName::objectMember(b, "m_u1", &J::m_u1);
  ByName::objectMember(b, "m_u2", &J::m_u2);
  b.field("m_constant", &J::m_constant)
      .field("m_ratio", &J::m_ratio)
      .field("m_maxLength1", &J::m_maxLength1)
      .field("m_maxLength2", &J::m_maxLength2)
      .field("m_pulleyMass", &J::m_pulleyMass)
      .field("m_limitMass1", &J::m_limitMass1)
      .field("m_limitMass2", &J::m_limitMass2)
      .field("m_impulse", &J::m_impulse)
      .field("m_limitImpulse1", &J::m_limitImpulse1)
      .field("m_limitImpulse2", &J::m_limitImpulse2)
      .field("m_state", &J::m_state)
      .field("m_limitState1", &J::m_limitState1)
      .field("m_limitState2", &J::m_limitState2)
      .dynamicMethod("getGroundAnchorA", [](J& j, core::Args) { return ByName::wrap(j.getGroundAnchorA()); })
      .dynamicMethod("getGroundAnchorB", [](J& j, core::Args) { return ByName::wrap(j.getGroundAnchorB()); })
      .method("getLength1", &J::getLength1)
      .method("getLength2", &J::getLength2)
      .method("getRatio", &J::getRatio)
      .staticField("b2_minPulleyLength", &b2_minPulleyLength);
  // Ties the pulley type value, the one B2PulleyJointDef's constructor sets, to the function that
  // makes this joint from that definition.
  B2Joint::registerKind(B2Joint::e_pulleyJoint, &B2Joint::makeKind<J, B2PulleyJointDef>);
}

}  // namespace box2D::dynamics::joints
