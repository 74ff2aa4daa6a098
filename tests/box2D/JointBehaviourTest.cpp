// Joints in real steps (0.01 s, 3 and 3 iterations): rods and springs, hinges, welds,
// pulleys, dragging and gears.
#include <gtest/gtest.h>

#include <algorithm>

#include "box2D/dynamics/B2DebugDraw.h"
#include "box2D/dynamics/B2DebugDrawTarget.h"
#include "box2D/dynamics/joints/B2DistanceJoint.h"
#include "box2D/dynamics/joints/B2DistanceJointDef.h"
#include "box2D/dynamics/joints/B2GearJoint.h"
#include "box2D/dynamics/joints/B2GearJointDef.h"
#include "box2D/dynamics/joints/B2MouseJoint.h"
#include "box2D/dynamics/joints/B2PrismaticJoint.h"
#include "box2D/dynamics/joints/B2PrismaticJointDef.h"
#include "box2D/dynamics/joints/B2MouseJointDef.h"
#include "box2D/dynamics/joints/B2PulleyJoint.h"
#include "box2D/dynamics/joints/B2PulleyJointDef.h"
#include "box2D/dynamics/joints/B2RevoluteJoint.h"
#include "box2D/dynamics/joints/B2RevoluteJointDef.h"
#include "box2D/dynamics/joints/B2WeldJoint.h"
#include "box2D/dynamics/joints/B2WeldJointDef.h"
#include "core/ThrownString.h"
#include "JointSupport.h"

namespace box2d_test {
namespace {

using namespace box2D::dynamics::joints;

// Steps small scenes and records the worst constraint error over a whole run, so a short break
// fails even if the end state looks right. A definition is filled, usually by initialize, the
// world makes the joint from it, and the result is cast to its own class where its special methods
// or fields are needed. jointLength is the distance between the two world anchors: a rod's length
// for a distance joint, but a pure error for a hinge or weld, whose anchors should coincide.
// Checks on position or angle are added because a scene that never moved would also show no error.
double jointLength(B2Joint* j) {
  return dist(j->getAnchorA(), j->getAnchorB());
}

TEST(JointBehaviour, ARigidStickKeepsItsLengthInFreeFall) {
  JointScene s;
  B2Body* a = s.boxBody(0, 0);
  B2Body* b = s.boxBody(3, 0);
  b->setAngularVelocity(8.0);
  B2DistanceJointDef d;
  d.initialize(a, b, B2Vec2(0, 0), B2Vec2(3, 0));
  B2Joint* j = s.world->createJoint(d);
  double worst = 0.0;
  for (int i = 0; i < 500; ++i) {
    s.steps(1);
    worst = std::max(worst, std::abs(jointLength(j) - 3.0));
  }
  EXPECT_LT(worst, 0.005);
  // y grows downwards. 500 steps are 5 s, and a free fall at 10 covers 0.5 * 10 * 25 = 125, far
  // past the bound.
  EXPECT_GT(a->getPosition().y, 10.0);  // it did fall
}

TEST(JointBehaviour, ASpringSettlesAndOnceRigidHoldsWithoutItsOldPush) {
  JointScene s(0.0);
  B2Body* anchor = s.staticBody(0, 0);
  B2Body* b = s.boxBody(3, 0);
  B2DistanceJointDef d;
  d.initialize(anchor, b, B2Vec2(0, 0), B2Vec2(3, 0));
  // Set after initialize, which takes the length from the anchors and would put it back to 3.
  d.length = 2.0;  // stretched by 1
  d.frequencyHz = 2.0;
  d.dampingRatio = 0.3;
  auto* j = static_cast<B2DistanceJoint*>(s.world->createJoint(d));
  // 5 s is ten periods at 2 Hz, enough for the damping to remove the swing.
  s.steps(500);
  EXPECT_NEAR(jointLength(j), 2.0, 0.005);

  // Stretch it again, give the spring one step, then make it rigid.
  b->setPosition(B2Vec2(3, 0));
  // Clears the speed so that the spring starts again from a known state, stretched by 1 and at
  // rest.
  b->setLinearVelocity(B2Vec2(0, 0));
  // This step gives the stretched spring a bias, which must no longer act once the frequency is 0.
  s.steps(1);
  j->setFrequency(0.0);
  s.gravity.y = 10.0;  // a pendulum now
  // The rod is still nearly 3 long when it turns rigid; these unmeasured steps give the correction
  // time to bring it back to 2.
  s.steps(5);
  double worst = 0.0;
  for (int i = 0; i < 300; ++i) {
    s.steps(1);
    worst = std::max(worst, std::abs(jointLength(j) - 2.0));
  }
  EXPECT_LT(worst, 0.005);
  // Exactly zero, not merely small: a rigid rod carries no spring bias at all.
  EXPECT_EQ(j->m_bias, 0.0);
}

TEST(JointBehaviour, ALimitedPendulumKeepsItsPinAndItsAngle) {
  JointScene s;
  B2Body* rod = s.boxBody(1, 0, 1.0, 0.1);
  B2RevoluteJointDef d;
  // The pin is at the origin and the rod's centre 1 away along x, so gravity along positive y
  // turns it towards positive angles, from 0 to the upper stop at 0.6.
  d.initialize(s.world->getGroundBody(), rod, B2Vec2(0, 0));
  d.enableLimit = true;
  d.lowerAngle = -0.4;
  d.upperAngle = 0.6;
  auto* j = static_cast<B2RevoluteJoint*>(s.world->createJoint(d));
  // Released from rest: it swings down into the upper stop and settles there.
  double worstPin = 0.0, lowest = 0.0, highest = 0.0;
  for (int i = 0; i < 1000; ++i) {
    s.steps(1);
    // Both anchors of a hinge should be the same point, so their distance is the pin's error.
    worstPin = std::max(worstPin, jointLength(j));
    lowest = std::min(lowest, j->getJointAngle());
    highest = std::max(highest, j->getJointAngle());
  }
  EXPECT_LT(worstPin, 0.05);
  // The stops give a little: 0.035 rad, about 2 degrees, is allowed beyond each.
  EXPECT_GE(lowest, -0.4 - 0.035);
  EXPECT_LE(highest, 0.6 + 0.035);
  EXPECT_NEAR(j->getJointAngle(), 0.6, 0.035);  // and rests on the upper one
}

TEST(JointBehaviour, MotorTorqueIsTheBoundWhateverTheMotorApplies) {
  JointScene s(0.0);
  B2Body* wheel = s.boxBody(0, 0);
  B2RevoluteJointDef d;
  d.initialize(s.world->getGroundBody(), wheel, B2Vec2(0, 0));
  d.enableMotor = true;
  // Out of reach for so small a torque in ten steps, so the motor pushes at its bound throughout.
  d.motorSpeed = 100.0;
  d.maxMotorTorque = 0.5;
  auto* j = static_cast<B2RevoluteJoint*>(s.world->createJoint(d));
  s.steps(10);
  // The impulse of one step is torque times time: 0.5 * 0.01 = 0.005.
  EXPECT_NEAR(j->m_motorImpulse, 0.5 * 0.01, 1e-12);  // saturated
  EXPECT_EQ(j->getMotorTorque(), 0.5);
  j->setMaxMotorTorque(1000.0);
  j->setMotorSpeed(1.0);
  s.steps(50);
  EXPECT_NEAR(j->getJointSpeed(), 1.0, 1e-6);
  EXPECT_LT(std::abs(j->m_motorImpulse), 1e-6);  // at speed with no load the motor pushes nothing
  // The getter returns the configured maximum, not the torque in use: it says 1000 while the
  // impulse is almost zero.
  EXPECT_EQ(j->getMotorTorque(), 1000.0);
  j->enableMotor(false);
  s.steps(1);
  // The stored impulse is cleared by the first step without a motor, so an old push is not carried
  // on.
  EXPECT_EQ(j->m_motorImpulse, 0.0);
  EXPECT_EQ(j->getMotorTorque(), 1000.0);
}

TEST(JointBehaviour, ARodOnItsLimitReportsItsWeightAndFallsOnceTheLimitIsOff) {
  JointScene s;
  B2Body* rod = s.boxBody(1, 0, 1.0, 0.1);
  const double weight = rod->getMass() * 10.0;
  B2RevoluteJointDef d;
  d.initialize(s.world->getGroundBody(), rod, B2Vec2(0, 0));
  d.enableLimit = true;
  d.lowerAngle = -1.0;
  d.upperAngle = 0.0;  // gravity turns the rod towards larger angles
  auto* j = static_cast<B2RevoluteJoint*>(s.world->createJoint(d));
  s.steps(200);
  EXPECT_EQ(j->m_limitState, B2Joint::e_atUpperLimit);
  // The argument is the inverse time step: 1 / 0.01 = 100 turns the impulse of a step into a
  // force.
  EXPECT_NEAR(j->getReactionForce(100).length(), weight, 0.01 * weight);
  // The rod's centre is 1 from the pin, so the stop has to supply a torque of weight times 1.
  EXPECT_NEAR(std::abs(j->getReactionTorque(100)), weight * 1.0, 0.01 * weight);
  // Measured rather than taken as 0, since the stop may give slightly under the load.
  const double resting = j->getJointAngle();
  j->enableLimit(false);
  s.steps(1);
  const double after1 = j->getJointAngle();
  s.steps(9);
  // The very first step must already turn the rod, so neither an old limit impulse nor a sleeping
  // body may hold it in place.
  EXPECT_GT(after1, resting);
  EXPECT_GT(j->getJointAngle(), resting + 0.005);
  EXPECT_GT(rod->getAngularVelocity(), 0.1);
}

TEST(JointBehaviour, WeldedFixedRotationBoxesMoveTogether) {
  JointScene s(0.0);
  B2Body* a = s.boxBody(0, 0);
  B2Body* b = s.boxBody(1, 0);
  // Fixed rotation makes both inverse inertias zero, which leaves the weld's angular row empty and
  // its 3 by 3 matrix singular. The weld still has to hold the anchors together.
  a->setFixedRotation(true);
  b->setFixedRotation(true);
  B2WeldJointDef d;
  d.initialize(a, b, B2Vec2(0.5, 0));
  B2Joint* j = s.world->createJoint(d);
  // Only a is pushed, so any speed b gains must come through the weld.
  a->applyImpulse(B2Vec2(5, 3), a->getWorldCenter());
  double worst = 0.0;
  for (int i = 0; i < 200; ++i) {
    s.steps(1);
    worst = std::max(worst, jointLength(j));
  }
  EXPECT_LT(worst, 0.005);
  EXPECT_GT(b->getPosition().x, 2.0);  // b was carried along
  EXPECT_NEAR(b->getLinearVelocity().x, a->getLinearVelocity().x, 1e-6);
}

TEST(JointBehaviour, APulleyKeepsItsRopeAndAStaticSideStaysFinite) {
  JointScene s;
  // At ratio 1.5 side B would need 1.5 times side A's mass to balance; side A wins and
  // goes down, short of its rope's maximum.
  B2Body* a = s.boxBody(-2, 3, 0.5, 0.5, 1.0);
  B2Body* b = s.boxBody(2, 3, 0.5, 0.5, 0.8);
  B2PulleyJointDef d;
  // Both ropes start 13 long, from y -10 to y 3, so the constant is 13 + 1.5 * 13 = 32.5.
  d.initialize(a, b, B2Vec2(-2, -10), B2Vec2(2, -10), B2Vec2(-2, 3), B2Vec2(2, 3), 1.5);
  auto* j = static_cast<B2PulleyJoint*>(s.world->createJoint(d));
  double worst = -1.0;
  for (int i = 0; i < 300; ++i) {
    s.steps(1);
    // The sign is kept because a rope only limits the sum from above: slack gives a negative value
    // and is no error.
    worst = std::max(worst, j->getLength1() + 1.5 * j->getLength2() - j->m_constant);
  }
  EXPECT_LE(worst, 0.01);
  EXPECT_GT(a->getPosition().y, 10.0);  // side A went down
  // The ratio divides the travel: when A goes down 10.5, B rises 10.5 / 1.5 = 7, from 3 to -4.
  EXPECT_LT(b->getPosition().y, -4.0);  // and pulled side B up

  JointScene t;
  // A static body has no inverse mass, so the whole correction falls on the hanging side.
  B2Body* fixed = t.staticBody(-2, 3);
  B2Body* hanging = t.boxBody(2, 3);
  d.initialize(fixed, hanging, B2Vec2(-2, 0), B2Vec2(2, 0), B2Vec2(-2, 3), B2Vec2(2, 3), 1.0);
  t.world->createJoint(d);
  t.steps(300);
  EXPECT_TRUE(finite(hanging));
  EXPECT_NEAR(hanging->getPosition().y, 3.0, 0.05);  // held by its rope

  d.ratio = 0.0;
  EXPECT_THROW(t.world->createJoint(d), core::ThrownString);
  // The ratio is checked in both places, in initialize for its argument and at creation for a
  // field set by hand.
  EXPECT_THROW(d.initialize(fixed, hanging, B2Vec2(), B2Vec2(), B2Vec2(), B2Vec2(), 0.0), core::ThrownString);
  EXPECT_EQ(t.world->getJointCount(), 1);
}

// The points of the segments a drawing makes.
class PointTarget : public box2D::dynamics::B2DebugDrawTarget {
 public:
  std::vector<B2Vec2> points;
  void clear() override {}
  void lineStyle(double, int32_t, double) override {}
  // Start and end points go into one list in drawing order, so each segment adds two entries.
  void moveTo(double x, double y) override { points.emplace_back(x, y); }
  void lineTo(double x, double y) override { points.emplace_back(x, y); }
  void beginFill(int32_t, double) override {}
  void endFill() override {}
  void drawCircle(double, double, double) override {}
};

TEST(JointBehaviour, APulleyIsDrawnAsItsTwoRopesAndTheBarBetweenItsGroundAnchors) {
  JointScene s(0.0);
  B2Body* a = s.boxBody(-2, 3);
  B2Body* b = s.boxBody(2, 3);
  B2PulleyJointDef d;
  d.initialize(a, b, B2Vec2(-2, 0), B2Vec2(2, 0), B2Vec2(-2, 3), B2Vec2(2, 3), 1.0);
  s.world->createJoint(d);
  auto target = core::make<PointTarget>();
  auto draw = core::make<box2D::dynamics::B2DebugDraw>();
  draw->setSprite(target);
  // Only joints are drawn; shapes would add points of their own and upset the count.
  draw->setFlags(box2D::dynamics::B2DebugDraw::e_jointBit);
  s.world->setDebugDraw(draw);
  s.world->drawDebugData();
  const double k = draw->getDrawScale();
  // Read in pairs: the rope of side A, the rope of side B, then the bar.
  const std::vector<B2Vec2> expected{B2Vec2(-2, 0), B2Vec2(-2, 3), B2Vec2(2, 0),
                                     B2Vec2(2, 3),  B2Vec2(-2, 0), B2Vec2(2, 0)};
  // Has to be fatal, because the loop indexes the drawn points by the expected size.
  ASSERT_EQ(target->points.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(target->points[i].x, expected[i].x * k, 1e-9) << i;
    EXPECT_NEAR(target->points[i].y, expected[i].y * k, 1e-9) << i;
  }
}

TEST(JointBehaviour, AMouseJointDragsItsBodyToAMovingTarget) {
  JointScene s;
  B2Body* b = s.boxBody(0, 0);
  B2MouseJointDef d;
  d.bodyA = s.world->getGroundBody();
  d.bodyB = b;
  d.target.set(0, 0);
  // The bound grows with the mass: at 1000 per unit it is 100 times the body's weight, so gravity
  // cannot keep the body from the target.
  d.maxForce = 1000.0 * b->getMass();
  auto* j = static_cast<B2MouseJoint*>(s.world->createJoint(d));
  B2Vec2 target(4, -2);
  j->setTarget(target);
  // The joint refers to the caller's own vector and takes no copy, so the vector must stay alive
  // for as long as steps use it.
  EXPECT_EQ(&j->getTarget(), &target);
  s.steps(200);
  EXPECT_LT(dist(b->getPosition(), target), 0.1);
  target.set(-3, 1);  // the joint follows the vector it was given
  s.steps(200);
  EXPECT_LT(dist(b->getPosition(), target), 0.1);
}

TEST(JointBehaviour, AGearHoldsItsCoupledAngles) {
  JointScene s(0.0);
  B2Body* w1 = s.boxBody(0, 0);
  B2Body* w2 = s.boxBody(4, 0);
  B2RevoluteJointDef h;
  h.initialize(s.world->getGroundBody(), w1, B2Vec2(0, 0));
  h.enableMotor = true;
  h.motorSpeed = 3.0;
  h.maxMotorTorque = 500.0;
  auto* hinge1 = static_cast<B2RevoluteJoint*>(s.world->createJoint(h));
  // The definition is used again for the second hinge; the first keeps the settings it was created
  // with.
  h.initialize(s.world->getGroundBody(), w2, B2Vec2(4, 0));
  // Only the first hinge is driven, so the second wheel can turn only through the gear.
  h.enableMotor = false;
  auto* hinge2 = static_cast<B2RevoluteJoint*>(s.world->createJoint(h));
  B2GearJointDef g;
  g.bodyA = w1;
  g.bodyB = w2;
  g.joint1 = hinge1;
  g.joint2 = hinge2;
  g.ratio = 2.0;
  auto* gear = static_cast<B2GearJoint*>(s.world->createJoint(g));
  double worst = 0.0;
  for (int i = 0; i < 300; ++i) {
    s.steps(1);
    worst =
        std::max(worst, std::abs(hinge1->getJointAngle() + 2.0 * hinge2->getJointAngle() - gear->m_constant));
  }
  EXPECT_LT(worst, 0.01);
  EXPECT_GT(hinge1->getJointAngle(), 1.0);  // the motor turned the first wheel
  // With both angles starting at 0 the sum angle1 + 2 * angle2 stays 0, so a first angle of 1
  // means -0.5 here.
  EXPECT_LT(hinge2->getJointAngle(), -0.5);

  B2DistanceJointDef rodDef;
  rodDef.initialize(w1, w2, B2Vec2(0, 0), B2Vec2(4, 0));
  B2Joint* rod = s.world->createJoint(rodDef);
  const int32_t count = s.world->getJointCount();
  // A gear couples only hinges and sliders. A distance joint and a null are both refused with the
  // same text, before anything is linked.
  for (B2Joint* bad : {rod, static_cast<B2Joint*>(nullptr)}) {
    g.joint1 = bad;
    try {
      s.world->createJoint(g);
      ADD_FAILURE();
    } catch (const core::ThrownString& e) {
      EXPECT_EQ(e.text(), "Invalid Cast");
    }
  }
  EXPECT_EQ(s.world->getJointCount(), count);
}

TEST(JointBehaviour, AGearCouplesASliderToAHinge) {
  JointScene s(0.0);
  B2Body* rack = s.boxBody(0, 0);
  B2Body* pinion = s.boxBody(0, 2);
  B2PrismaticJointDef p;
  p.initialize(s.world->getGroundBody(), rack, B2Vec2(0, 0), B2Vec2(1, 0));
  p.enableMotor = true;
  p.motorSpeed = 1.0;
  p.maxMotorForce = 500.0;
  auto* slider = static_cast<B2PrismaticJoint*>(s.world->createJoint(p));
  B2RevoluteJointDef h;
  h.initialize(s.world->getGroundBody(), pinion, B2Vec2(0, 2));
  auto* hinge = static_cast<B2RevoluteJoint*>(s.world->createJoint(h));
  B2GearJointDef g;
  g.bodyA = rack;
  g.bodyB = pinion;
  g.joint1 = slider;
  g.joint2 = hinge;
  g.ratio = 0.5;
  auto* gear = static_cast<B2GearJoint*>(s.world->createJoint(g));
  // The gear sorts its joints by class into separate pointers: a slider given as joint1 goes to
  // m_prismatic1, a hinge given as joint2 to m_revolute2.
  ASSERT_NE(gear->m_prismatic1, nullptr);
  ASSERT_NE(gear->m_revolute2, nullptr);
  double worst = 0.0;
  for (int i = 0; i < 200; ++i) {
    s.steps(1);
    worst = std::max(
        worst, std::abs(slider->getJointTranslation() + 0.5 * hinge->getJointAngle() - gear->m_constant));
  }
  EXPECT_LT(worst, 0.01);
  EXPECT_GT(slider->getJointTranslation(), 1.0);
  // translation + 0.5 * angle stays at its starting value, so a slide of 1 turns the hinge by -2.
  EXPECT_LT(hinge->getJointAngle(), -2.0);
}

}  // namespace
}  // namespace box2d_test
