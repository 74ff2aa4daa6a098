/*
 * Keeps body B on an axis fixed in body A with no relative turning, and adds an optional
 * translation limit and motor along that axis. initVelocityConstraints must run first in a step:
 * it caches masses, arms and the block matrix, chooses the limit state and applies the old
 * impulses. The velocity passes then refine the accumulated impulses, and the position passes move
 * the bodies directly to remove remaining drift, rebuilding the arms as they go. In m_impulse x
 * acts across the axis, y is the angular part and z the limit; the motor keeps its own impulse
 * along the axis.
 */
#include "box2D/dynamics/joints/B2PrismaticJoint.h"

#include <algorithm>
#include <cmath>

#include "box2D/common/B2Settings.h"
#include "box2D/common/ByName.h"
#include "box2D/common/math/B2Mat22.h"
#include "box2D/common/math/B2Math.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2TimeStep.h"
#include "box2D/dynamics/joints/B2PrismaticJointDef.h"
#include "box2D/dynamics/joints/jointMath.h"
#include "core/ClassBuilder.h"

namespace box2D::dynamics::joints {

using common::B2Settings;
using common::ByName;
using common::math::B2Mat22;
using common::math::B2Math;
using common::math::B2Vec2;
using common::math::B2Vec3;
using namespace detail;

B2PrismaticJoint::B2PrismaticJoint(const B2PrismaticJointDef& def) : B2Joint(def) {
  m_localAnchor1 = def.localAnchorA;
  m_localAnchor2 = def.localAnchorB;
  m_localXAxis1 = def.localAxisA;
  // The axis turned a quarter turn counterclockwise: (1,0) gives (0,1). The axis is used as given,
  // so it should have unit length for translations and limits to be in world units.
  m_localYAxis1.set(-m_localXAxis1.y, m_localXAxis1.x);
  m_refAngle = def.referenceAngle;
  m_lowerTranslation = def.lowerTranslation;
  m_upperTranslation = def.upperTranslation;
  m_maxMotorForce = def.maxMotorForce;
  m_motorSpeed = def.motorSpeed;
  m_enableLimit = def.enableLimit;
  m_enableMotor = def.enableMotor;
}

B2Vec2 B2PrismaticJoint::getAnchorA() {
  return m_bodyA->getWorldPoint(m_localAnchor1);
}
B2Vec2 B2PrismaticJoint::getAnchorB() {
  return m_bodyB->getWorldPoint(m_localAnchor2);
}

B2Vec2 B2PrismaticJoint::getReactionForce(double inv_dt) {
  // Motor and limit both push along the axis, so their impulses add before being turned into a
  // force.
  const double s = m_motorImpulse + m_impulse.z;
  return B2Vec2(inv_dt * (m_impulse.x * m_perp.x + s * m_axis.x),
                inv_dt * (m_impulse.x * m_perp.y + s * m_axis.y));
}

double B2PrismaticJoint::getReactionTorque(double inv_dt) {
  return inv_dt * m_impulse.y;
}

double B2PrismaticJoint::getJointTranslation() const {
  const B2Vec2 d = sub(m_bodyB->getWorldPoint(m_localAnchor2), m_bodyA->getWorldPoint(m_localAnchor1));
  return dot(d, m_bodyA->getWorldVector(m_localXAxis1));
}

double B2PrismaticJoint::getJointSpeed() const {
  const B2Body& A = *m_bodyA;
  const B2Body& B = *m_bodyB;
  const B2Vec2 r1 = rotate(A.m_xf.R, sub(m_localAnchor1, A.m_sweep.localCenter));
  const B2Vec2 r2 = rotate(B.m_xf.R, sub(m_localAnchor2, B.m_sweep.localCenter));
  const B2Vec2 d = sub(add(B.m_sweep.c, r2), add(A.m_sweep.c, r1));
  const B2Vec2 axis = A.getWorldVector(m_localXAxis1);
  const B2Vec2 vRel = sub(add(B.m_linearVelocity, cross(B.m_angularVelocity, r2)),
                          add(A.m_linearVelocity, cross(A.m_angularVelocity, r1)));
  // The rate of change of dot(d, axis) has two parts: the axis turning with body A, and the
  // relative velocity of the anchors along it.
  return dot(d, cross(A.m_angularVelocity, axis)) + dot(axis, vRel);
}

void B2PrismaticJoint::enableLimit(bool flag) {
  // Bodies are woken by this and the other setters so that a resting pair responds to the new
  // setting.
  wakeBodies();
  m_enableLimit = flag;
}
void B2PrismaticJoint::setLimits(double lower, double upper) {
  wakeBodies();
  m_lowerTranslation = lower;
  m_upperTranslation = upper;
}
void B2PrismaticJoint::enableMotor(bool flag) {
  wakeBodies();
  m_enableMotor = flag;
}
void B2PrismaticJoint::setMotorSpeed(double speed) {
  wakeBodies();
  m_motorSpeed = speed;
}
void B2PrismaticJoint::setMaxMotorForce(double force) {
  wakeBodies();
  m_maxMotorForce = force;
}

namespace {
// The block matrix (perpendicular, angle, axis) for the given arms.
void fillK(common::math::B2Mat33& K, double m1, double m2, double i1, double i2, double s1, double s2,
           double a1, double a2) {
  // The matrix is symmetric, so later columns reuse earlier entries. The upper left 2x2 block is
  // the joint without its limit, which is why solve22 can work on the same matrix.
  K.col1.set(m1 + m2 + i1 * s1 * s1 + i2 * s2 * s2, i1 * s1 + i2 * s2, i1 * s1 * a1 + i2 * s2 * a2);
  K.col2.set(K.col1.y, i1 + i2, i1 * a1 + i2 * a2);
  K.col3.set(K.col1.z, K.col2.z, m1 + m2 + i1 * a1 * a1 + i2 * a2 * a2);
}
}  // namespace

void B2PrismaticJoint::initVelocityConstraints(const B2TimeStep& step) {
  B2Body& A = *m_bodyA;
  B2Body& B = *m_bodyB;
  // These centers and the inverse masses below are what the later velocity and position passes
  // read instead of asking the bodies again.
  m_localCenterA.setV(A.getLocalCenter());
  m_localCenterB.setV(B.getLocalCenter());
  const B2Vec2 r1 = rotate(A.m_xf.R, sub(m_localAnchor1, m_localCenterA));
  const B2Vec2 r2 = rotate(B.m_xf.R, sub(m_localAnchor2, m_localCenterB));
  const B2Vec2 d = sub(add(B.m_sweep.c, r2), add(A.m_sweep.c, r1));
  m_invMassA = A.m_invMass;
  m_invMassB = B.m_invMass;
  m_invIA = A.m_invI;
  m_invIB = B.m_invI;
  const double m1 = m_invMassA, m2 = m_invMassB, i1 = m_invIA, i2 = m_invIB;

  m_axis = rotate(A.m_xf.R, m_localXAxis1);
  // Body A's arm reaches to B's anchor, not its own, because the axis turns with A. With r1 =
  // (1,0), d = (2,0) and axis (1,0), m_a1 is 0 while m_s1 below, against the perpendicular (0,1),
  // is 3.
  m_a1 = cross(add(d, r1), m_axis);
  m_a2 = cross(r2, m_axis);
  m_motorMass = m1 + m2 + i1 * m_a1 * m_a1 + i2 * m_a2 * m_a2;
  // With two immovable bodies the sum is 0 and stays 0, so the motor adds no impulse instead of
  // dividing by zero.
  if (m_motorMass > kMinNormal) m_motorMass = 1.0 / m_motorMass;

  m_perp = rotate(A.m_xf.R, m_localYAxis1);
  m_s1 = cross(add(d, r1), m_perp);
  m_s2 = cross(r2, m_perp);
  fillK(m_K, m1, m2, i1, i2, m_s1, m_s2, m_a1, m_a2);

  if (m_enableLimit) {
    const double translation = dot(m_axis, d);
    if (std::abs(m_upperTranslation - m_lowerTranslation) < 2.0 * B2Settings::b2_linearSlop) {
      m_limitState = e_equalLimits;
    } else if (m_lowerTranslation >= translation) {
      // The limit impulse is cleared only on entering the state, so a joint resting against its
      // bound keeps its push from step to step. With bounds 0 and 5, a translation of -0.1 is at
      // the lower limit, 3 is free and exactly 5 is at the upper limit.
      if (m_limitState != e_atLowerLimit) {
        m_limitState = e_atLowerLimit;
        m_impulse.z = 0.0;
      }
    } else if (translation >= m_upperTranslation) {
      if (m_limitState != e_atUpperLimit) {
        m_limitState = e_atUpperLimit;
        m_impulse.z = 0.0;
      }
    } else {
      m_limitState = e_inactiveLimit;
      m_impulse.z = 0.0;
    }
  } else {
    // A limit switched off lets go at once instead of warm starting its old push.
    m_limitState = e_inactiveLimit;
    m_impulse.z = 0.0;
  }

  // A motor switched off must not be warm started with its last impulse.
  if (!m_enableMotor) m_motorImpulse = 0.0;

  if (step.warmStarting) {
    // dtRatio rescales an impulse gathered over the previous step length to the present one.
    m_impulse.x *= step.dtRatio;
    m_impulse.y *= step.dtRatio;
    m_motorImpulse *= step.dtRatio;
    const double L = m_motorImpulse + m_impulse.z;
    const B2Vec2 P = add(mul(m_impulse.x, m_perp), mul(L, m_axis));
    // The angular impulse y enters with no arm, since it is already a torque; the linear parts are
    // multiplied by their arms.
    const double L1 = m_impulse.x * m_s1 + m_impulse.y + L * m_a1;
    const double L2 = m_impulse.x * m_s2 + m_impulse.y + L * m_a2;
    A.m_linearVelocity.subtract(mul(m1, P));
    A.m_angularVelocity -= i1 * L1;
    B.m_linearVelocity.add(mul(m2, P));
    B.m_angularVelocity += i2 * L2;
  } else {
    // Without warm starting the accumulated impulses must restart at zero, as the bodies have not
    // received them in this step.
    m_impulse.setZero();
    m_motorImpulse = 0.0;
  }
}

void B2PrismaticJoint::solveVelocityConstraints(const B2TimeStep& step) {
  B2Body& A = *m_bodyA;
  B2Body& B = *m_bodyB;
  // Velocities are worked on in local copies, so the block solve sees what the motor has just
  // done, and are written back once at the end.
  B2Vec2 vA = A.m_linearVelocity;
  double wA = A.m_angularVelocity;
  B2Vec2 vB = B.m_linearVelocity;
  double wB = B.m_angularVelocity;
  const double m1 = m_invMassA, m2 = m_invMassB, i1 = m_invIA, i2 = m_invIB;
  auto apply = [&](const B2Vec2& P, double L1, double L2) {
    vA.subtract(mul(m1, P));
    wA -= i1 * L1;
    vB.add(mul(m2, P));
    wB += i2 * L2;
  };

  // The motor goes first so that the limit, solved after it, has the last word. Equal limits leave
  // no room to move, so the motor is skipped.
  if (m_enableMotor && m_limitState != e_equalLimits) {
    const double Cdot = dot(m_axis, sub(vB, vA)) + m_a2 * wB - m_a1 * wA;
    const double old = m_motorImpulse;
    const double maxImpulse = step.dt * m_maxMotorForce;
    // The accumulated impulse is clamped, not the increment: with 8 stored, a maximum of 10 and 5
    // more wanted, the total becomes 10 and only 2 is applied.
    m_motorImpulse = B2Math::clamp(old + m_motorMass * (m_motorSpeed - Cdot), -maxImpulse, maxImpulse);
    const double impulse = m_motorImpulse - old;
    apply(mul(impulse, m_axis), impulse * m_a1, impulse * m_a2);
  }

  const B2Vec2 Cdot1(dot(m_perp, sub(vB, vA)) + m_s2 * wB - m_s1 * wA, wB - wA);

  if (m_enableLimit && m_limitState != e_inactiveLimit) {
    const double Cdot2 = dot(m_axis, sub(vB, vA)) + m_a2 * wB - m_a1 * wA;
    const B2Vec3 f1 = m_impulse;
    B2Vec3 df;
    // All three rows are first solved together as if the limit could both push and pull; the clamp
    // below then takes back the part it cannot do.
    m_K.solve33(df, -Cdot1.x, -Cdot1.y, -Cdot2);
    m_impulse.add(df);
    // The lower bound may push only forwards along the axis and the upper only backwards; equal
    // limits hold in both directions and are not clamped.
    if (m_limitState == e_atLowerLimit)
      m_impulse.z = std::max(m_impulse.z, 0.0);
    else if (m_limitState == e_atUpperLimit)
      m_impulse.z = std::min(m_impulse.z, 0.0);
    // After clamping, x and y are solved again for the z change that really happened. If z was 1
    // and the solve asked for -3, the lower limit stops it at 0, so dz is -1 and not -3.
    const double dz = m_impulse.z - f1.z;
    const double bx = -Cdot1.x - dz * m_K.col3.x;
    const double by = -Cdot1.y - dz * m_K.col3.y;
    B2Vec2 f2r;
    m_K.solve22(f2r, bx, by);
    m_impulse.x = f2r.x + f1.x;
    m_impulse.y = f2r.y + f1.y;
    // Only the change is applied, since the bodies already carry the impulse held in f1.
    df.set(m_impulse.x - f1.x, m_impulse.y - f1.y, m_impulse.z - f1.z);
    apply(add(mul(df.x, m_perp), mul(df.z, m_axis)), df.x * m_s1 + df.y + df.z * m_a1,
          df.x * m_s2 + df.y + df.z * m_a2);
  } else {
    B2Vec2 df;
    m_K.solve22(df, -Cdot1.x, -Cdot1.y);
    m_impulse.x += df.x;
    m_impulse.y += df.y;
    apply(mul(df.x, m_perp), df.x * m_s1 + df.y, df.x * m_s2 + df.y);
  }

  A.m_linearVelocity = vA;
  A.m_angularVelocity = wA;
  B.m_linearVelocity = vB;
  B.m_angularVelocity = wB;
}

bool B2PrismaticJoint::solvePositionConstraints(double) {
  B2Body& A = *m_bodyA;
  B2Body& B = *m_bodyB;
  const double m1 = m_invMassA, m2 = m_invMassB, i1 = m_invIA, i2 = m_invIB;
  // Rotations come from the sweep angles, which the position passes themselves change.
  const B2Mat22 R1 = B2Mat22::fromAngle(A.m_sweep.a);
  const B2Mat22 R2 = B2Mat22::fromAngle(B.m_sweep.a);
  const B2Vec2 r1 = rotate(R1, sub(m_localAnchor1, m_localCenterA));
  const B2Vec2 r2 = rotate(R2, sub(m_localAnchor2, m_localCenterB));
  const B2Vec2 d = sub(add(B.m_sweep.c, r2), add(A.m_sweep.c, r1));

  double linearError = 0.0;
  double C2 = 0.0;
  bool active = false;
  const double slop = B2Settings::b2_linearSlop;
  const double maxC = B2Settings::b2_maxLinearCorrection;
  if (m_enableLimit) {
    // Axis and axial arms are refreshed only with the limit on; otherwise impulse.z is 0 below and
    // their old values have no effect.
    m_axis = rotate(R1, m_localXAxis1);
    m_a1 = cross(add(d, r1), m_axis);
    m_a2 = cross(r2, m_axis);
    const double translation = dot(m_axis, d);
    if (std::abs(m_upperTranslation - m_lowerTranslation) < 2.0 * slop) {
      // Locked: held at the lower bound, where the joint is at rest.
      C2 = B2Math::clamp(translation - m_lowerTranslation, -maxC, maxC);
      linearError = std::abs(translation - m_lowerTranslation);
      active = true;
    } else if (m_lowerTranslation >= translation) {
      // Aims to leave a slop of penetration so that the contact with the bound persists. With
      // lower bound 0, translation -0.1, slop 0.005 and maxC 0.2, C2 is -0.095, while the reported
      // error is the full 0.1.
      C2 = B2Math::clamp(translation - m_lowerTranslation + slop, -maxC, 0.0);
      linearError = m_lowerTranslation - translation;
      active = true;
    } else if (translation >= m_upperTranslation) {
      // The slop is allowed past the upper bound as past the lower one.
      C2 = B2Math::clamp(translation - m_upperTranslation - slop, 0.0, maxC);
      linearError = translation - m_upperTranslation;
      active = true;
    }
  }

  m_perp = rotate(R1, m_localYAxis1);
  m_s1 = cross(add(d, r1), m_perp);
  m_s2 = cross(r2, m_perp);
  // x is the drift off the axis line, y the relative angle's departure from the reference angle.
  const B2Vec2 C1(dot(m_perp, d), B.m_sweep.a - A.m_sweep.a - m_refAngle);
  linearError = std::max(linearError, std::abs(C1.x));
  const double angularError = std::abs(C1.y);

  B2Vec3 impulse;
  if (active) {
    fillK(m_K, m1, m2, i1, i2, m_s1, m_s2, m_a1, m_a2);
    m_K.solve33(impulse, -C1.x, -C1.y, -C2);
  } else {
    const double k11 = m1 + m2 + i1 * m_s1 * m_s1 + i2 * m_s2 * m_s2;
    const double k12 = i1 * m_s1 + i2 * m_s2;
    // Only the 2x2 block is rebuilt, as solve22 needs no more; the velocity passes get a full
    // matrix again from the next init.
    m_K.col1.set(k11, k12, 0.0);
    m_K.col2.set(k12, i1 + i2, 0.0);
    B2Vec2 xy;
    m_K.solve22(xy, -C1.x, -C1.y);
    impulse.set(xy.x, xy.y, 0.0);
  }

  const B2Vec2 P = add(mul(impulse.x, m_perp), mul(impulse.z, m_axis));
  const double L1 = impulse.x * m_s1 + impulse.y + impulse.z * m_a1;
  const double L2 = impulse.x * m_s2 + impulse.y + impulse.z * m_a2;
  // Corrects center and angle directly, leaving velocities alone so that the correction adds no
  // momentum.
  A.m_sweep.c.subtract(mul(m1, P));
  A.m_sweep.a -= i1 * L1;
  B.m_sweep.c.add(mul(m2, P));
  B.m_sweep.a += i2 * L2;
  // The transforms must follow the moved sweeps, or code reading m_xf would see the old pose.
  A.synchronizeTransform();
  B.synchronizeTransform();
  // Judges the errors measured before this correction, so a pass that fixes a large error still
  // returns false and the next one confirms it.
  return linearError <= slop && angularError <= B2Settings::b2_angularSlop;
}

DD_DEFINE_CLASS(B2PrismaticJoint, "box2D.dynamics.joints.B2PrismaticJoint")

void B2PrismaticJoint::registerClass() {
  using J = B2PrismaticJoint;
  core::ClassBuilder<J> b(staticClass());
  b.parent<B2Joint>().constructor([](core::Args a) -> core::Ref<core::Object> {
    return core::make<J>(ByName::object<B2PrismaticJointDef>(a, 0));
  });
  ByName::objectMember(b, "m_localAnchor1", &J::m_localAnchor1);
  ByName::objectMember(b, "m_localAnchor2", &J::m_localAnchor2);
  ByName::objectMember(b, "m_localXAxis1", &J::m_localXAxis1);
  ByName::objectMember(b, "m_localYAxis1", &J::m_localYAxis1);
  b.field("m_refAngle", &J::m_refAngle);
  ByName::objectMember(b, "m_axis", &J::m_axis);
  ByName::objectMember(b, "m_perp", &J::m_perp);
  b.field("m_s1", &J::m_s1).field("m_s2", &J::m_s2).field("m_a1", &J::m_a1).field("m_a2", &J::m_a2);
  ByName::objectMember(b, "m_K", &J::m_K);
  ByName::objectMember(b, "m_impulse", &J::m_impulse);
  b.field("m_motorMass", &J::m_motorMass)
      .field("m_motorImpulse", &J::m_motorImpulse)
      .field("m_lowerTranslation", &J::m_lowerTranslation)
      .field("m_upperTranslation", &J::m_upperTranslation)
      .field("m_maxMotorForce", &J::m_maxMotorForce)
      .field("m_motorSpeed", &J::m_motorSpeed)
      .field("m_enableLimit", &J::m_enableLimit)
      .field("m_enableMotor", &J::m_enableMotor)
      .field("m_limitState", &J::m_limitState)
      .method("getJointTranslation", &J::getJointTranslation)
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
      .method("setMaxMotorForce", &J::setMaxMotorForce)
      .method("getMotorForce", &J::getMotorForce);
  // Until this runs, B2Joint::create returns null for a prismatic definition.
  B2Joint::registerKind(B2Joint::e_prismaticJoint, &B2Joint::makeKind<J, B2PrismaticJointDef>);
}

}  // namespace box2D::dynamics::joints
