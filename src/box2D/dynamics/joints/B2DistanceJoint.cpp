/*
 * Holds an anchor on each of two bodies at a set distance, rigidly or as a damped spring when
 * m_frequencyHz is above zero. initVelocityConstraints must run first in a step: it fills m_u,
 * m_mass, m_gamma and m_bias, which the velocity iterations read, and the position iterations
 * reuse m_mass. m_impulse accumulates over the iterations and carries into the next step for warm
 * starting. Positive impulses along m_u, from the first anchor to the second, push the bodies
 * apart; negative ones pull them together.
 */
#include "box2D/dynamics/joints/B2DistanceJoint.h"

#include <cmath>

#include "box2D/common/B2Settings.h"
#include "box2D/common/ByName.h"
#include "box2D/common/math/B2Math.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2TimeStep.h"
#include "box2D/dynamics/joints/B2DistanceJointDef.h"
#include "box2D/dynamics/joints/jointMath.h"
#include "core/ClassBuilder.h"

namespace box2D::dynamics::joints {

using common::B2Settings;
using common::ByName;
using common::math::B2Math;
using common::math::B2Vec2;
using namespace detail;

// The rest length comes from the definition as given; it is not measured from where the bodies
// stand.
B2DistanceJoint::B2DistanceJoint(const B2DistanceJointDef& def) : B2Joint(def) {
  m_localAnchor1 = def.localAnchorA;
  m_localAnchor2 = def.localAnchorB;
  m_length = def.length;
  m_frequencyHz = def.frequencyHz;
  m_dampingRatio = def.dampingRatio;
}

B2Vec2 B2DistanceJoint::getAnchorA() {
  return m_bodyA->getWorldPoint(m_localAnchor1);
}
B2Vec2 B2DistanceJoint::getAnchorB() {
  return m_bodyB->getWorldPoint(m_localAnchor2);
}
// Dividing the accumulated impulse by the time step gives the force on body B, the side that
// receives +P.
B2Vec2 B2DistanceJoint::getReactionForce(double inv_dt) {
  return mul(inv_dt * m_impulse, m_u);
}
double B2DistanceJoint::getReactionTorque(double) {
  return 0.0;
}

void B2DistanceJoint::initVelocityConstraints(const B2TimeStep& step) {
  B2Body& A = *m_bodyA;
  B2Body& B = *m_bodyB;
  const B2Vec2 r1 = rotate(A.m_xf.R, sub(m_localAnchor1, A.m_sweep.localCenter));
  const B2Vec2 r2 = rotate(B.m_xf.R, sub(m_localAnchor2, B.m_sweep.localCenter));
  m_u = sub(add(B.m_sweep.c, r2), add(A.m_sweep.c, r1));
  const double len = m_u.length();
  // Nearly coincident anchors give no dependable direction. With m_u zero, the velocity impulses
  // along it move neither body.
  if (len > B2Settings::b2_linearSlop)
    m_u.multiply(1.0 / len);
  else
    m_u.setZero();

  const double cr1u = cross(r1, m_u);
  const double cr2u = cross(r2, m_u);
  // Inverse effective mass along m_u, rotation included. Two bodies of inverse mass 1 anchored at
  // their centres give 2, so m_mass is 0.5; two immovable bodies give 0, which the guard keeps at
  // 0.
  const double invMass = A.m_invMass + A.m_invI * cr1u * cr1u + B.m_invMass + B.m_invI * cr2u * cr2u;
  m_mass = invMass != 0.0 ? 1.0 / invMass : 0.0;

  if (m_frequencyHz > 0.0) {
    const double C = len - m_length;
    const double omega = 2.0 * B2Settings::b2_pi * m_frequencyHz;
    // Damping and stiffness need the rigid m_mass, so they are computed before it is replaced by
    // the softened one below.
    const double d = 2.0 * m_mass * m_dampingRatio * omega;
    const double k = m_mass * omega * omega;
    // With dt 0.1, d 2 and k 10 this gives 0.3, so m_gamma is about 3.33 and m_bias 3.33 times C.
    // If invMass is 2, the softened m_mass is about 0.19.
    m_gamma = step.dt * (d + step.dt * k);
    m_gamma = m_gamma != 0.0 ? 1.0 / m_gamma : 0.0;
    m_bias = C * step.dt * k * m_gamma;
    m_mass = invMass + m_gamma;
    m_mass = m_mass != 0.0 ? 1.0 / m_mass : 0.0;
  } else {
    // A joint made rigid again must not keep pushing with its last spring terms.
    m_gamma = 0.0;
    m_bias = 0.0;
  }

  if (step.warmStarting) {
    // An impulse is force times time, so the last step's value is rescaled when the step length
    // changes.
    m_impulse *= step.dtRatio;
    const B2Vec2 P = mul(m_impulse, m_u);
    A.m_linearVelocity.subtract(mul(A.m_invMass, P));
    A.m_angularVelocity -= A.m_invI * cross(r1, P);
    B.m_linearVelocity.add(mul(B.m_invMass, P));
    B.m_angularVelocity += B.m_invI * cross(r2, P);
  } else {
    m_impulse = 0.0;
  }
}

void B2DistanceJoint::solveVelocityConstraints(const B2TimeStep&) {
  B2Body& A = *m_bodyA;
  B2Body& B = *m_bodyB;
  const B2Vec2 r1 = rotate(A.m_xf.R, sub(m_localAnchor1, A.m_sweep.localCenter));
  const B2Vec2 r2 = rotate(B.m_xf.R, sub(m_localAnchor2, B.m_sweep.localCenter));
  const B2Vec2 v1 = add(A.m_linearVelocity, cross(A.m_angularVelocity, r1));
  const B2Vec2 v2 = add(B.m_linearVelocity, cross(B.m_angularVelocity, r2));
  const double Cdot = dot(m_u, sub(v2, v1));
  // Feeding back m_gamma times the accumulated impulse makes the spring yield; both extra terms
  // are zero for a rigid joint. There, separating at 2 with m_mass 0.5 gives -1, which pulls the
  // bodies together.
  const double impulse = -m_mass * (Cdot + m_bias + m_gamma * m_impulse);
  m_impulse += impulse;
  const B2Vec2 P = mul(impulse, m_u);
  A.m_linearVelocity.subtract(mul(A.m_invMass, P));
  A.m_angularVelocity -= A.m_invI * cross(r1, P);
  B.m_linearVelocity.add(mul(B.m_invMass, P));
  B.m_angularVelocity += B.m_invI * cross(r2, P);
}

bool B2DistanceJoint::solvePositionConstraints(double) {
  // A spring corrects its stretch through m_bias, so it reports itself solved here.
  if (m_frequencyHz > 0.0) return true;
  B2Body& A = *m_bodyA;
  B2Body& B = *m_bodyB;
  const B2Vec2 r1 = rotate(A.m_xf.R, sub(m_localAnchor1, A.m_sweep.localCenter));
  const B2Vec2 r2 = rotate(B.m_xf.R, sub(m_localAnchor2, B.m_sweep.localCenter));
  B2Vec2 d = sub(add(B.m_sweep.c, r2), add(A.m_sweep.c, r1));
  const double len = d.length();
  // Coincident anchors have no direction to correct along; this iteration skips them.
  if (len == 0.0) return std::abs(m_length) < B2Settings::b2_linearSlop;
  d.multiply(1.0 / len);
  // The clamp bounds the correction made in one iteration. An error of 0.1 within that bound, with
  // m_mass 0.5 and both inverse masses 1, moves each centre 0.05 towards the other.
  const double C =
      B2Math::clamp(len - m_length, -B2Settings::b2_maxLinearCorrection, B2Settings::b2_maxLinearCorrection);
  const double impulse = -m_mass * C;
  m_u = d;
  const B2Vec2 P = mul(impulse, m_u);
  A.m_sweep.c.subtract(mul(A.m_invMass, P));
  A.m_sweep.a -= A.m_invI * cross(r1, P);
  B.m_sweep.c.add(mul(B.m_invMass, P));
  B.m_sweep.a += B.m_invI * cross(r2, P);
  // The anchors are rotated by m_xf, so it must follow the changed sweep before anything reads it
  // again.
  A.synchronizeTransform();
  B.synchronizeTransform();
  // C was measured before this correction, so a further iteration is needed to confirm success.
  return std::abs(C) < B2Settings::b2_linearSlop;
}

DD_DEFINE_CLASS(B2DistanceJoint, "box2D.dynamics.joints.B2DistanceJoint")

void B2DistanceJoint::registerClass() {
  using J = B2DistanceJoint;
  core::ClassBuilder<J> b(staticClass());
  b.parent<B2Joint>().constructor([](core::Args a) -> core::Ref<core::Object> {
    return core::make<J>(ByName::object<B2DistanceJointDef>(a, 0));
  });
  ByName::objectMember(b, "m_localAnchor1", &J::m_localAnchor1);
  ByName::objectMember(b, "m_localAnchor2", &J::m_localAnchor2);
  ByName::objectMember(b, "m_u", &J::m_u);
  // Values written to m_gamma, m_bias or m_mass last only until the next initVelocityConstraints
  // recomputes them.
  b.field("m_frequencyHz", &J::m_frequencyHz)
      .field("m_dampingRatio", &J::m_dampingRatio)
      .field("m_gamma", &J::m_gamma)
      .field("m_bias", &J::m_bias)
      .field("m_impulse", &J::m_impulse)
      .field("m_mass", &J::m_mass)
      .field("m_length", &J::m_length)
      .method("getLength", &J::getLength)
      .method("setLength", &J::setLength)
      .method("getFrequency", &J::getFrequency)
      .method("setFrequency", &J::setFrequency)
      .method("getDampingRatio", &J::getDampingRatio)
      .method("setDampingRatio", &J::setDampingRatio);
  B2Joint::registerKind(B2Joint::e_distanceJoint, &B2Joint::makeKind<J, B2DistanceJointDef>);
}

}  // namespace box2D::dynamics::joints
