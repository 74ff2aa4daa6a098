/*
 * Pulls one point of body B to the target by solving a damped spring as a soft velocity
 * constraint. Each step, initVelocityConstraints derives the spring terms, effective mass and
 * position error and reapplies the last impulse; solveVelocityConstraints then refines that
 * impulse under the force bound. The target is read through a pointer, so moving the vector it
 * refers to takes effect at the next init.
 */
#include "box2D/dynamics/joints/B2MouseJoint.h"

#include <cmath>

#include "box2D/common/B2Settings.h"
#include "box2D/common/ByName.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2TimeStep.h"
#include "box2D/dynamics/joints/B2MouseJointDef.h"
#include "box2D/dynamics/joints/jointMath.h"
#include "core/ClassBuilder.h"

namespace box2D::dynamics::joints {

using common::B2Settings;
using common::ByName;
using common::ValueRef;
using common::math::B2Vec2;
using namespace detail;

B2MouseJoint::B2MouseJoint(const B2MouseJointDef& def) : B2Joint(def), m_target(&m_ownTarget) {
  m_ownTarget = def.target;
  const B2Body& B = *m_bodyB;
  const B2Vec2 t = sub(m_ownTarget, B.m_xf.position);
  // Dotting with the columns of R undoes the body's rotation. For a body at (1,0) turned by 90
  // degrees, the target (1,2) gives t = (0,2) and the local anchor (2,0).
  m_localAnchor.set(dot(B.m_xf.R.col1, t), dot(B.m_xf.R.col2, t));
  m_maxForce = def.maxForce;
  m_frequencyHz = def.frequencyHz;
  m_dampingRatio = def.dampingRatio;
}

B2Vec2 B2MouseJoint::getAnchorB() {
  return m_bodyB->getWorldPoint(m_localAnchor);
}
B2Vec2 B2MouseJoint::getReactionForce(double inv_dt) {
  return mul(inv_dt, m_impulse);
}
double B2MouseJoint::getReactionTorque(double) {
  return 0.0;
}

void B2MouseJoint::setTarget(B2Vec2& target) {
  if (!m_bodyB->isAwake()) m_bodyB->setAwake(true);
  // Repointed before the holder is released, since the old target may live inside the held handle.
  m_target = &target;
  m_targetHolder = nullptr;
}

void B2MouseJoint::initVelocityConstraints(const B2TimeStep& step) {
  B2Body& B = *m_bodyB;
  const double mass = B.getMass();
  const double omega = 2.0 * B2Settings::b2_pi * m_frequencyHz;
  const double d = 2.0 * mass * m_dampingRatio * omega;
  const double k = mass * omega * omega;
  const double g = step.dt * (d + step.dt * k);
  // m_gamma softens the constraint and m_beta feeds the position error back as velocity. Mass 1, 5
  // Hz, damping 0.7 and dt 1/60 give g of about 1.007, m_gamma 0.993 and m_beta 16.3. A zero g, as
  // with frequency 0, leaves both at 0.
  m_gamma = g != 0.0 ? 1.0 / g : 0.0;
  m_beta = step.dt * k * m_gamma;

  const B2Vec2 r = rotate(B.m_xf.R, sub(m_localAnchor, B.m_sweep.localCenter));
  const double mB = B.m_invMass, iB = B.m_invI;
  K1.col1.set(mB, 0.0);
  K1.col2.set(0.0, mB);
  // The share of B's rotation in how the anchor gives way: with iB 0.5 and r = (0,2) a push along
  // x gains 2 on top of mB, a push along y nothing.
  K2.col1.set(iB * r.y * r.y, -iB * r.x * r.y);
  K2.col2.set(-iB * r.x * r.y, iB * r.x * r.x);
  K.setM(K1);
  K.addM(K2);
  K.col1.x += m_gamma;
  K.col2.y += m_gamma;
  K.getInverse(m_mass);

  // The error is taken once per step; every velocity pass of the step works against this same
  // value.
  m_C = sub(add(B.m_sweep.c, r), *m_target);
  // Takes 2 percent off the spin at each init, so 10 becomes 9.8 before the old impulse is
  // reapplied.
  B.m_angularVelocity *= 0.98;

  m_impulse.multiply(step.dtRatio);
  B.m_linearVelocity.add(mul(mB, m_impulse));
  B.m_angularVelocity += iB * cross(r, m_impulse);
}

void B2MouseJoint::solveVelocityConstraints(const B2TimeStep& step) {
  B2Body& B = *m_bodyB;
  const B2Vec2 r = rotate(B.m_xf.R, sub(m_localAnchor, B.m_sweep.localCenter));
  const B2Vec2 Cdot = add(B.m_linearVelocity, cross(B.m_angularVelocity, r));
  const B2Vec2 old = m_impulse;
  const B2Vec2 rhs(Cdot.x + m_beta * m_C.x + m_gamma * old.x, Cdot.y + m_beta * m_C.y + m_gamma * old.y);
  m_impulse = sub(old, rotate(m_mass, rhs));
  const double maxImpulse = step.dt * m_maxForce;
  const double lenSq = m_impulse.lengthSquared();
  // Bounds the accumulated impulse by length, keeping its direction: a limit of 10 scales (12,16)
  // by 0.5 to (6,8). The strict comparison keeps a zero impulse away from the division.
  if (lenSq > maxImpulse * maxImpulse) m_impulse.multiply(maxImpulse / std::sqrt(lenSq));
  const B2Vec2 impulse = sub(m_impulse, old);
  B.m_linearVelocity.add(mul(B.m_invMass, impulse));
  B.m_angularVelocity += B.m_invI * cross(r, impulse);
}

bool B2MouseJoint::solvePositionConstraints(double) {
  // Position error is already fed into the velocity solve through m_beta, so there is nothing to
  // correct here.
  return true;
}

DD_DEFINE_CLASS(B2MouseJoint, "box2D.dynamics.joints.B2MouseJoint")

namespace {
// The target as scripts see it: the handle they gave, else a view of the joint's copy.
core::Dynamic targetOf(const B2MouseJoint& j, const core::Ref<core::Object>& holder) {
  if (holder) return core::Dynamic(holder);
  return ByName::view(j, j.getTarget());
}
}  // namespace

void B2MouseJoint::registerClass() {
  using J = B2MouseJoint;
  core::ClassBuilder<J> b(staticClass());
  b.parent<B2Joint>().constructor([](core::Args a) -> core::Ref<core::Object> {
    return core::make<J>(ByName::object<B2MouseJointDef>(a, 0));
  });
  ByName::objectMember(b, "K", &J::K);
  ByName::objectMember(b, "K1", &J::K1);
  ByName::objectMember(b, "K2", &J::K2);
  ByName::objectMember(b, "m_localAnchor", &J::m_localAnchor);
  // A write by name copies into the current target vector, so a vector the script handed over
  // earlier changes too.
  b.computed(
      "m_target", [](const J& j) { return targetOf(j, j.m_targetHolder); },
      [](J& j, core::Dynamic v) { *j.m_target = ByName::valueOf<B2Vec2>(v); });
  ByName::objectMember(b, "m_impulse", &J::m_impulse);
  ByName::objectMember(b, "m_mass", &J::m_mass);
  ByName::objectMember(b, "m_C", &J::m_C);
  b.field("m_maxForce", &J::m_maxForce)
      .field("m_frequencyHz", &J::m_frequencyHz)
      .field("m_dampingRatio", &J::m_dampingRatio)
      .field("m_beta", &J::m_beta)
      .field("m_gamma", &J::m_gamma)
      .dynamicMethod("getAnchorA", [](J& j, core::Args) { return targetOf(j, j.m_targetHolder); })
      .dynamicMethod("getTarget", [](J& j, core::Args) { return targetOf(j, j.m_targetHolder); })
      .dynamicMethod("setTarget",
                     [](J& j, core::Args a) {
                       auto handle = core::arg(a, 0).asRef<ValueRef<B2Vec2>>();
                       common::B2Settings::b2Assert(handle != nullptr);
                       if (handle->isStable()) {
                         // The joint keeps the vector object, so moving it moves the target.
                         j.setTarget(handle->value());
                         // Set after setTarget, which clears the holder.
                         j.m_targetHolder = handle;
                       } else {
                         // The handle's vector may not last, so its value is copied into the
                         // joint's own target.
                         j.m_ownTarget = handle->value();
                         j.setTarget(j.m_ownTarget);
                       }
                       return core::Dynamic();
                     })
      .method("getMaxForce", &J::getMaxForce)
      .method("setMaxForce", &J::setMaxForce)
      .method("getFrequency", &J::getFrequency)
      .method("setFrequency", &J::setFrequency)
      .method("getDampingRatio", &J::getDampingRatio)
      .method("setDampingRatio", &J::setDampingRatio);
  B2Joint::registerKind(B2Joint::e_mouseJoint, &B2Joint::makeKind<J, B2MouseJointDef>);
}

}  // namespace box2D::dynamics::joints
