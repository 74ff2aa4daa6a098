/*
 * Ties the motion of two hinges or sliders together through one constraint row. The constructor
 * takes the coupled joints apart and records the sum coordinate 1 + ratio * coordinate 2 as the
 * constant to keep. In each step initVelocityConstraints builds the row m_J and its effective
 * mass; the velocity and position solvers both reuse them, so it must run before either. Each side
 * is read through its revolute joint if it has one, otherwise through its prismatic joint.
 */
#include "box2D/dynamics/joints/B2GearJoint.h"

#include <type_traits>
#include <utility>

#include "box2D/common/ByName.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2TimeStep.h"
#include "box2D/dynamics/joints/B2GearJointDef.h"
#include "box2D/dynamics/joints/B2PrismaticJoint.h"
#include "box2D/dynamics/joints/B2RevoluteJoint.h"
#include "box2D/dynamics/joints/jointMath.h"
#include "core/ClassBuilder.h"
#include "core/ThrownString.h"

namespace box2D::dynamics::joints {

using common::ByName;
using common::math::B2Vec2;
using namespace detail;

namespace {
// Takes one coupled joint apart: its ground body, moving body, anchors and coordinate.
void couple(B2Joint* joint, core::Ref<B2Body>& ground, core::Ref<B2Body>& moving,
            core::Ref<B2RevoluteJoint>& revolute, core::Ref<B2PrismaticJoint>& prismatic,
            B2Vec2& groundAnchor, B2Vec2& localAnchor, double& coordinate) {
  // The checks come before the first write to the outputs. A joint of any kind but revolute is
  // tried as prismatic, so other kinds fail at that cast. The cast is checked even after the type
  // matched, since m_type can be written by name.
  if (!joint) throw core::ThrownString("Invalid Cast");
  if (joint->m_type == B2Joint::e_revoluteJoint) {
    auto* r = dynamic_cast<B2RevoluteJoint*>(joint);
    if (!r) throw core::ThrownString("Invalid Cast");
    revolute = core::Ref<B2RevoluteJoint>(r);
    groundAnchor = r->m_localAnchor1;
    localAnchor = r->m_localAnchor2;
    coordinate = r->getJointAngle();
  } else {
    auto* p = dynamic_cast<B2PrismaticJoint*>(joint);
    if (!p) throw core::ThrownString("Invalid Cast");
    prismatic = core::Ref<B2PrismaticJoint>(p);
    groundAnchor = p->m_localAnchor1;
    localAnchor = p->m_localAnchor2;
    coordinate = p->getJointTranslation();
  }
  // Body A of the coupled joint is taken as the ground and body B as the part the gear drives, so
  // the order of bodies in that joint matters.
  ground = core::Ref<B2Body>(joint->getBodyA());
  moving = core::Ref<B2Body>(joint->getBodyB());
}
}  // namespace

// The base constructor checks and stores the definition's bodies, but couple then replaces m_bodyA
// and m_bodyB with the moving bodies of the two joints.
B2GearJoint::B2GearJoint(const B2GearJointDef& def) : B2Joint(def) {
  double coordinate1 = 0.0;
  double coordinate2 = 0.0;
  couple(def.joint1, m_ground1, m_bodyA, m_revolute1, m_prismatic1, m_groundAnchor1, m_localAnchor1,
         coordinate1);
  couple(def.joint2, m_ground2, m_bodyB, m_revolute2, m_prismatic2, m_groundAnchor2, m_localAnchor2,
         coordinate2);
  m_ratio = def.ratio;
  // With coordinates 0.5 and 0.25 and a ratio of 2, the constant is 0.5 + 2 * 0.25 = 1.
  m_constant = coordinate1 + m_ratio * coordinate2;
}

// Needs at least one of the side's two handles to be set; when both are, the revolute joint wins.
double B2GearJoint::coordinate1() const {
  return m_revolute1 ? m_revolute1->getJointAngle() : m_prismatic1->getJointTranslation();
}
double B2GearJoint::coordinate2() const {
  return m_revolute2 ? m_revolute2->getJointAngle() : m_prismatic2->getJointTranslation();
}

B2Vec2 B2GearJoint::getAnchorA() {
  return m_bodyA->getWorldPoint(m_localAnchor1);
}
B2Vec2 B2GearJoint::getAnchorB() {
  return m_bodyB->getWorldPoint(m_localAnchor2);
}
B2Vec2 B2GearJoint::getReactionForce(double inv_dt) {
  return mul(inv_dt * m_impulse, m_J.linearB);
}

double B2GearJoint::getReactionTorque(double inv_dt) {
  const B2Body& B = *m_bodyB;
  const B2Vec2 r = rotate(B.m_xf.R, sub(m_localAnchor2, B.m_sweep.localCenter));
  // The linear impulse acts at the anchor, so its moment about the centre of mass is taken out of
  // the angular part. For a hinge on side 2, linearB is zero and only the angular term remains.
  const B2Vec2 P = mul(m_impulse, m_J.linearB);
  return inv_dt * (m_impulse * m_J.angularB - r.x * P.y + r.y * P.x);
}

void B2GearJoint::initVelocityConstraints(const B2TimeStep& step) {
  B2Body& A = *m_bodyA;
  B2Body& B = *m_bodyB;
  // The branches below fill only the parts they need, so a hinge side relies on this reset for its
  // zero linear part.
  m_J.setZero();
  double K = 0.0;
  // The row is the negated rate of change of the coordinate sum, matching C = constant - sum in
  // the position solver. K gathers the row's squared terms weighted by inverse mass and inertia.
  if (m_revolute1) {
    m_J.angularA = -1.0;
    K += A.m_invI;
  } else {
    // The slide axis is stored in the ground body's coordinates, so it is turned by the ground's
    // rotation. The ground gets no entry in the row: its own motion is not solved for.
    const B2Vec2 ug = rotate(m_ground1->m_xf.R, m_prismatic1->m_localXAxis1);
    const B2Vec2 r = rotate(A.m_xf.R, sub(m_localAnchor1, A.m_sweep.localCenter));
    const double crug = cross(r, ug);
    m_J.linearA = ug.getNegative();
    m_J.angularA = -crug;
    K += A.m_invMass + A.m_invI * crug * crug;
  }
  if (m_revolute2) {
    m_J.angularB = -m_ratio;
    K += m_ratio * m_ratio * B.m_invI;
  } else {
    const B2Vec2 ug = rotate(m_ground2->m_xf.R, m_prismatic2->m_localXAxis1);
    const B2Vec2 r = rotate(B.m_xf.R, sub(m_localAnchor2, B.m_sweep.localCenter));
    const double crug = cross(r, ug);
    m_J.linearB = mul(-m_ratio, ug);
    m_J.angularB = -m_ratio * crug;
    K += m_ratio * m_ratio * (B.m_invMass + B.m_invI * crug * crug);
  }
  // K is 0 when neither moving body can respond; a mass of 0 then makes later impulses vanish
  // instead of dividing by zero.
  m_mass = K > 0.0 ? 1.0 / K : 0.0;

  if (step.warmStarting) {
    A.m_linearVelocity.add(mul(A.m_invMass * m_impulse, m_J.linearA));
    A.m_angularVelocity += A.m_invI * m_impulse * m_J.angularA;
    B.m_linearVelocity.add(mul(B.m_invMass * m_impulse, m_J.linearB));
    B.m_angularVelocity += B.m_invI * m_impulse * m_J.angularB;
  } else {
    m_impulse = 0.0;
  }
}

void B2GearJoint::solveVelocityConstraints(const B2TimeStep&) {
  B2Body& A = *m_bodyA;
  B2Body& B = *m_bodyB;
  const double Cdot =
      m_J.compute(A.m_linearVelocity, A.m_angularVelocity, B.m_linearVelocity, B.m_angularVelocity);
  // The total is not clamped, as the gear has to hold in both directions.
  const double impulse = -m_mass * Cdot;
  m_impulse += impulse;
  A.m_linearVelocity.add(mul(A.m_invMass * impulse, m_J.linearA));
  A.m_angularVelocity += A.m_invI * impulse * m_J.angularA;
  B.m_linearVelocity.add(mul(B.m_invMass * impulse, m_J.linearB));
  B.m_angularVelocity += B.m_invI * impulse * m_J.angularB;
}

bool B2GearJoint::solvePositionConstraints(double) {
  B2Body& A = *m_bodyA;
  B2Body& B = *m_bodyB;
  // Two hinges with inverse inertia 1, ratio 2 and constant 0 have K = 1 + 4 = 5 and mass 0.2. At
  // angles 0.1 and 0, C is -0.1 and the impulse 0.02, so the angles change by -0.02 and -0.04 and
  // the sum becomes 0.08 - 0.08 = 0.
  const double C = m_constant - (coordinate1() + m_ratio * coordinate2());
  const double impulse = -m_mass * C;
  A.m_sweep.c.add(mul(A.m_invMass * impulse, m_J.linearA));
  A.m_sweep.a += A.m_invI * impulse * m_J.angularA;
  B.m_sweep.c.add(mul(B.m_invMass * impulse, m_J.linearB));
  B.m_sweep.a += B.m_invI * impulse * m_J.angularB;
  // The corrections moved only the sweeps; the transforms must follow so that code reading m_xf
  // sees the new pose.
  A.synchronizeTransform();
  B.synchronizeTransform();
  // The gear reports no linear error of its own; the remaining C does not hold the island.
  return true;
}

DD_DEFINE_CLASS(B2GearJoint, "box2D.dynamics.joints.B2GearJoint")

void B2GearJoint::registerClass() {
  using J = B2GearJoint;
  core::ClassBuilder<J> b(staticClass());
  b.parent<B2Joint>()
      .constructor([](core::Args a) -> core::Ref<core::Object> {
        return core::make<J>(ByName::object<B2GearJointDef>(a, 0));
      });
  ByName::requiredField(b, "m_ground1", &J::m_ground1);
  ByName::requiredField(b, "m_ground2", &J::m_ground2);
  // Each side of the gear reads its revolute joint, or its prismatic one when it has none:
  // a write that would leave a side with neither is refused like a read through null.
  const auto side = [&b](const char* name, auto J::*own, auto J::*other) {
    b.computed(
        name, [own](const J& j) { return j.*own; },
        [own, other](J& j, const std::remove_cvref_t<decltype(std::declval<J&>().*own)>& v) {
          // To change a side from one kind to the other, write the new joint first and then clear
          // the old one.
          if (!v && !(j.*other)) throw core::ThrownString("Null Object Reference");
          j.*own = v;
        });
  };
  side("m_revolute1", &J::m_revolute1, &J::m_prismatic1);
  side("m_prismatic1", &J::m_prismatic1, &J::m_revolute1);
  side("m_revolute2", &J::m_revolute2, &J::m_prismatic2);
  side("m_prismatic2", &J::m_prismatic2, &J::m_revolute2);
  ByName::objectMember(b, "m_groundAnchor1", &J::m_groundAnchor1);
  ByName::objectMember(b, "m_groundAnchor2", &J::m_groundAnchor2);
  ByName::objectMember(b, "m_localAnchor1", &J::m_localAnchor1);
  ByName::objectMember(b, "m_localAnchor2", &J::m_localAnchor2);
  ByName::objectMember(b, "m_J", &J::m_J);
  b.field("m_constant", &J::m_constant)
      .field("m_ratio", &J::m_ratio)
      .field("m_mass", &J::m_mass)
      .field("m_impulse", &J::m_impulse)
      .method("getRatio", &J::getRatio)
      .method("setRatio", &J::setRatio);
  B2Joint::registerKind(B2Joint::e_gearJoint, &B2Joint::makeKind<J, B2GearJointDef>);
}

}  // namespace box2D::dynamics::joints
