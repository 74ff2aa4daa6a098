// The joints' set-up, warm-start and reaction numbers, each checked on a real world.
#include <gtest/gtest.h>

#include "box2D/common/B2Settings.h"
#include "box2D/dynamics/joints/B2DistanceJoint.h"
#include "box2D/dynamics/joints/B2DistanceJointDef.h"
#include "box2D/dynamics/joints/B2FrictionJoint.h"
#include "box2D/dynamics/joints/B2FrictionJointDef.h"
#include "box2D/dynamics/joints/B2Jacobian.h"
#include "box2D/dynamics/joints/B2LineJoint.h"
#include "box2D/dynamics/joints/B2LineJointDef.h"
#include "box2D/dynamics/joints/B2MouseJoint.h"
#include "box2D/dynamics/joints/B2MouseJointDef.h"
#include "box2D/dynamics/joints/B2PrismaticJoint.h"
#include "box2D/dynamics/joints/B2PrismaticJointDef.h"
#include "box2D/dynamics/joints/B2PulleyJoint.h"
#include "box2D/dynamics/joints/B2PulleyJointDef.h"
#include "box2D/dynamics/joints/B2RevoluteJoint.h"
#include "box2D/dynamics/joints/B2RevoluteJointDef.h"
#include "box2D/dynamics/joints/B2WeldJoint.h"
#include "box2D/dynamics/joints/B2WeldJointDef.h"
#include "JointSupport.h"

namespace box2d_test {
namespace {

using namespace box2D::dynamics::joints;

// Like several later cases, this one writes solver fields by hand instead of stepping the world,
// so a reaction can be checked as plain arithmetic on the stored impulse.
TEST(JointNumbers, DistanceLengthAndReaction) {
  JointScene s(0.0);
  B2Body* a = s.boxBody(0, 0);
  B2Body* b = s.boxBody(3, 4);
  B2DistanceJointDef d;
  // The spring values are non-zero beforehand to show that initialize clears them. A caller who
  // wants a soft joint has to set them after that call.
  d.frequencyHz = 3;
  d.dampingRatio = 0.5;
  d.initialize(a, b, B2Vec2(0, 0), B2Vec2(3, 4));
  EXPECT_DOUBLE_EQ(d.length, 5.0);
  EXPECT_EQ(d.frequencyHz, 0.0);
  EXPECT_EQ(d.dampingRatio, 0.0);
  auto* j = static_cast<B2DistanceJoint*>(s.world->createJoint(d));
  // The direction written here replaces the real one between the anchors, (0.6, 0.8). The force is
  // then 60 * 0.5 = 30 along x and nothing along y.
  j->m_impulse = 0.5;
  j->m_u.set(1, 0);
  EXPECT_EQ(j->getReactionForce(60).x, 30.0);
  EXPECT_EQ(j->getReactionForce(60).y, 0.0);
  EXPECT_EQ(j->getReactionTorque(60), 0.0);
}

TEST(JointNumbers, FrictionImpulsesStayWithinForceAndTorqueTimesStep) {
  JointScene s(0.0);
  B2Body* ground = s.staticBody(0, 0);
  B2Body* b = s.boxBody(0, 0);
  B2FrictionJointDef d;
  d.initialize(ground, b, B2Vec2(0, 0));
  d.maxForce = 100;
  d.maxTorque = 50;
  auto* j = static_cast<B2FrictionJoint*>(s.world->createJoint(d));
  // The box has mass 1 and speed 500, so stopping it in one step would need an impulse of 500. The
  // joint may give at most 100 * 0.01 = 1, which guarantees that the clamp is what gets measured.
  // The spin is stopped short in the same way at 50 * 0.01 = 0.5, with a positive sign because it
  // opposes -200.
  b->setLinearVelocity(B2Vec2(300, 400));
  b->setAngularVelocity(-200);
  s.steps(1);
  EXPECT_NEAR(j->m_linearImpulse.length(), 1.0, 1e-12);
  EXPECT_NEAR(j->m_linearImpulse.x / j->m_linearImpulse.length(), -0.6, 1e-6);  // against the motion
  EXPECT_NEAR(j->m_angularImpulse, 0.5, 1e-12);
  // 100 is the inverse of the 0.01 s step, so multiplying the clamped impulses by it gives back
  // maxForce and maxTorque.
  EXPECT_NEAR(j->getReactionForce(100).length(), 100.0, 1e-9);
  EXPECT_NEAR(j->getReactionTorque(100), 50.0, 1e-9);
  // Friction acts on velocities and has no position error to remove, so the position pass reports
  // success at once.
  EXPECT_TRUE(j->solvePositionConstraints(0.2));
}

TEST(JointNumbers, AxesAndReactionsOfTheSliders) {
  JointScene s(0.0);
  B2Body* a = s.boxBody(0, 0);
  // A quarter turn makes world and local axes differ. The world axis (1, 0) seen from A is (0,
  // -1), so a missing or reversed rotation would show.
  a->setAngle(box2D::common::B2Settings::b2_pi / 2);
  B2Body* b = s.boxBody(2, 0);
  B2LineJointDef line;
  line.initialize(a, b, B2Vec2(1, 0), B2Vec2(1, 0));
  EXPECT_NEAR(line.localAxisA.x, 0.0, 1e-12);
  EXPECT_NEAR(line.localAxisA.y, -1.0, 1e-12);

  B2PrismaticJointDef p;
  p.bodyA = a;
  p.bodyB = b;
  // The axis is given directly, without initialize, and has length 2 on purpose. The joint turns
  // it a quarter turn to (-2, 0) without normalizing, so whoever fills the definition by hand must
  // supply a unit axis.
  p.localAxisA.set(0, 2);
  auto* j = static_cast<B2PrismaticJoint*>(s.world->createJoint(p));
  EXPECT_EQ(j->m_localYAxis1.x, -2.0);
  EXPECT_EQ(j->m_localYAxis1.y, 0.0);
  // The x part acts along m_perp, while the z part (the limit) and the motor impulse add up along
  // m_axis. That gives 10 * (0.5 + 0.5) = 10 on x and 10 * 1 = 10 on y.
  j->m_impulse.set(1, 0, 0.5);
  j->m_motorImpulse = 0.5;
  j->m_perp.set(0, 1);
  j->m_axis.set(1, 0);
  EXPECT_EQ(j->getReactionForce(10).x, 10.0);
  EXPECT_EQ(j->getReactionForce(10).y, 10.0);
}

// The limit state a joint takes in one set-up, for bounds lower and upper.
template <class Def, class Joint>
int32_t limitStateFor(double lower, double upper) {
  // Both bodies sit at the origin, unrotated, so the joint's angle or translation is 0 and the
  // bounds alone decide the state.
  JointScene s(0.0);
  B2Body* a = s.staticBody(0, 0);
  B2Body* b = s.boxBody(0, 0);
  Def d;
  d.bodyA = a;
  d.bodyB = b;
  d.enableLimit = true;
  // Revolute definitions name their bounds as angles, the sliders as translations. The requires
  // test picks the branch at compile time, and the other is discarded, so it need not compile for
  // that Def.
  if constexpr (requires { d.lowerAngle; }) {
    d.lowerAngle = lower;
    d.upperAngle = upper;
  } else {
    d.lowerTranslation = lower;
    d.upperTranslation = upper;
  }
  auto* j = static_cast<Joint*>(s.world->createJoint(d));
  // The limit state is chosen while the velocity constraints are prepared, so this call is enough
  // and no full step is run.
  j->initVelocityConstraints(stepOf(0.01));
  return j->m_limitState;
}

TEST(JointNumbers, EqualLimitThresholds) {
  // Bounds closer than twice the slop count as one locked position. For angles that is about
  // 0.0698, so 0.06 locks and 0.07 does not; for translations it is 0.01, with 0.009 and 0.011 on
  // either side.
  EXPECT_EQ((limitStateFor<B2RevoluteJointDef, B2RevoluteJoint>(0, 0.06)), B2Joint::e_equalLimits);
  EXPECT_EQ((limitStateFor<B2RevoluteJointDef, B2RevoluteJoint>(0, 0.07)), B2Joint::e_atLowerLimit);
  EXPECT_EQ((limitStateFor<B2PrismaticJointDef, B2PrismaticJoint>(0, 0.009)), B2Joint::e_equalLimits);
  EXPECT_EQ((limitStateFor<B2PrismaticJointDef, B2PrismaticJoint>(0, 0.011)), B2Joint::e_atLowerLimit);
  // The equal-limits check comes before the comparison with the bounds: translation 0 lies below
  // 1.0, yet the state is locked, not at the lower limit.
  EXPECT_EQ((limitStateFor<B2LineJointDef, B2LineJoint>(1.0, 1.005)), B2Joint::e_equalLimits);
  EXPECT_EQ((limitStateFor<B2LineJointDef, B2LineJoint>(-1.0, -0.5)), B2Joint::e_atUpperLimit);
  EXPECT_EQ((limitStateFor<B2LineJointDef, B2LineJoint>(-1.0, 1.0)), B2Joint::e_inactiveLimit);
}

TEST(JointNumbers, RevoluteWarmStartAndReaction) {
  JointScene s(0.0);
  B2Body* a = s.staticBody(0, 0);
  B2Body* b = s.boxBody(0, 0);
  B2RevoluteJointDef d;
  d.bodyA = a;
  d.bodyB = b;
  d.enableLimit = true;
  d.lowerAngle = 0;
  d.upperAngle = 1;
  d.enableMotor = true;
  auto* j = static_cast<B2RevoluteJoint*>(s.world->createJoint(d));
  // The angle is 0 and so is the lower bound, so the set-up finds the same state again. Entering
  // the limit from another state would clear the z impulse.
  j->m_limitState = B2Joint::e_atLowerLimit;  // staying at the limit keeps its impulse
  j->m_impulse.set(3, 4, 5);
  j->m_motorImpulse = 2;
  // A step half as long as the one before gives dtRatio 0.5. It scales the point impulse and the
  // motor impulse, while the limit impulse in z is carried over at 5.
  j->initVelocityConstraints(stepOf(0.01, 0.5));
  EXPECT_EQ(j->m_impulse.x, 1.5);
  EXPECT_EQ(j->m_impulse.y, 2.0);
  EXPECT_EQ(j->m_impulse.z, 5.0);
  EXPECT_EQ(j->m_motorImpulse, 1.0);

  // The motor impulse is still 1 here. A torque of 100 * 0.5 = 50 therefore shows that the motor's
  // share is not part of the reaction torque.
  j->m_impulse.set(0.01, -0.02, 0.5);
  EXPECT_NEAR(j->getReactionForce(100).x, 1.0, 1e-12);
  EXPECT_NEAR(j->getReactionForce(100).y, -2.0, 1e-12);
  EXPECT_EQ(j->getReactionTorque(100), 50.0);
}

TEST(JointNumbers, PulleyMaxima) {
  JointScene s(0.0);
  B2Body* a = s.boxBody(-2, 3);
  B2Body* b = s.boxBody(2, 3);
  B2PulleyJointDef d;
  // With ratio 1 the total rope is 3 + 3 = 6. Each side can grow until the other is down to the
  // minimum of 2, hence 6 - 2 = 4.
  d.initialize(a, b, B2Vec2(-2, 0), B2Vec2(2, 0), B2Vec2(-2, 3), B2Vec2(2, 3), 1.0);
  EXPECT_DOUBLE_EQ(d.lengthA, 3.0);
  EXPECT_DOUBLE_EQ(d.lengthB, 3.0);
  EXPECT_DOUBLE_EQ(d.maxLengthA, 4.0);
  EXPECT_DOUBLE_EQ(d.maxLengthB, 4.0);
  // With ratio 2 the constant is 3 + 2 * 3 = 9. Side A can reach 9 - 2 * 2 = 5, and side B (9 - 2)
  // / 2 = 3.5. The second call overwrites what the first one computed.
  d.initialize(a, b, B2Vec2(-2, 0), B2Vec2(2, 0), B2Vec2(-2, 3), B2Vec2(2, 3), 2.0);
  EXPECT_DOUBLE_EQ(d.lengthA + d.ratio * d.lengthB, 9.0);
  EXPECT_DOUBLE_EQ(d.maxLengthA, 5.0);
  EXPECT_DOUBLE_EQ(d.maxLengthB, 3.5);
  auto* j = static_cast<B2PulleyJoint*>(s.world->createJoint(d));
  EXPECT_DOUBLE_EQ(j->m_constant, 9.0);
  EXPECT_DOUBLE_EQ(j->m_maxLength1, 5.0);
  EXPECT_DOUBLE_EQ(j->m_maxLength2, 3.5);
  EXPECT_EQ(B2PulleyJoint::b2_minPulleyLength, 2.0);
}

TEST(JointNumbers, WeldReferenceAngleAndReactions) {
  JointScene s(0.0);
  B2Body* a = s.boxBody(0, 0);
  a->setAngle(0.5);
  B2Body* b = s.boxBody(1, 0);
  b->setAngle(1.25);
  B2WeldJointDef d;
  // The reference angle is B's angle minus A's, 1.25 - 0.5. Both local anchors must map back to
  // the one world point, although the bodies are turned differently.
  d.initialize(a, b, B2Vec2(0.5, 0.2));
  EXPECT_DOUBLE_EQ(d.referenceAngle, 0.75);
  EXPECT_NEAR(dist(a->getWorldPoint(d.localAnchorA), B2Vec2(0.5, 0.2)), 0.0, 1e-12);
  EXPECT_NEAR(dist(b->getWorldPoint(d.localAnchorB), B2Vec2(0.5, 0.2)), 0.0, 1e-12);
  auto* j = static_cast<B2WeldJoint*>(s.world->createJoint(d));
  j->m_impulse.set(1, 2, 0.5);
  EXPECT_EQ(j->getReactionForce(60).x, 60.0);
  EXPECT_EQ(j->getReactionForce(60).y, 120.0);
  EXPECT_EQ(j->getReactionTorque(60), 30.0);
}

TEST(JointNumbers, MouseSpringTermsAndRotationDamping) {
  JointScene s(0.0);
  B2Body* ground = s.staticBody(0, 0);
  B2Body* b = s.boxBody(0, 0, 0.5, 0.5, 2.0);  // mass 2
  // The spring terms below scale with the mass, so a wrong mass stops the test here instead of
  // failing later with puzzling numbers.
  ASSERT_DOUBLE_EQ(b->getMass(), 2.0);
  B2MouseJointDef d;
  d.bodyA = ground;
  d.bodyB = b;
  d.target.set(0.2, 0.1);
  auto* j = static_cast<B2MouseJoint*>(s.world->createJoint(d));
  b->setAngularVelocity(1.0);
  // The joint has no stored impulse yet, so warm starting adds no spin and the change in angular
  // velocity comes from the damping factor 0.98 alone.
  j->initVelocityConstraints(stepOf(0.01));
  // The definition's defaults of 5 Hz and damping ratio 0.7 give w = 31.416, d = 2 * 2 * 0.7 * w =
  // 87.96 and k = 2 * w * w = 1973.9. Then gamma = 1 / (0.01 * (d + 0.01 * k)) = 0.9285 and beta =
  // 0.01 * k * gamma = 18.327.
  EXPECT_NEAR(j->m_gamma, 0.928472, 5e-7);
  EXPECT_NEAR(j->m_beta, 18.32731, 5e-6);
  EXPECT_NEAR(b->getAngularVelocity(), 0.98, 1e-12);
  EXPECT_TRUE(j->solvePositionConstraints(0.2));
  EXPECT_EQ(j->getReactionTorque(60), 0.0);
}

TEST(JointNumbers, JacobianCompute) {
  B2Jacobian J;
  // The four terms are 1 * 1 + 1 * 3 + 1 * 5 + 2 * 6 = 21, and unequal inputs make a swapped pair
  // visible.
  J.set(B2Vec2(1, 0), 1, B2Vec2(0, 1), 2);
  EXPECT_EQ(J.compute(B2Vec2(1, 2), 3, B2Vec2(4, 5), 6), 21.0);
  J.setZero();
  EXPECT_EQ(J.compute(B2Vec2(1, 2), 3, B2Vec2(4, 5), 6), 0.0);
}

}  // namespace
}  // namespace box2d_test
