// Line and prismatic joints, one table: motors, limits, locked limits and the perpendicular
// hold, in real steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "box2D/dynamics/joints/B2LineJoint.h"
#include "box2D/dynamics/joints/B2LineJointDef.h"
#include "box2D/dynamics/joints/B2PrismaticJoint.h"
#include "box2D/dynamics/joints/B2PrismaticJointDef.h"
#include "JointSupport.h"

namespace box2d_test {
namespace {

using namespace box2D::dynamics::joints;

// One slider between a static body A at the origin and a box B, whatever its kind.
struct Slider {
  // This is the same raw pointer that the closures below capture, so a Slider must not be used
  // once its JointScene is gone.
  B2Joint* joint = nullptr;
  // The accessors are wrapped as closures because they are called on the concrete joint class,
  // while the tests hold a plain B2Joint pointer for both kinds.
  std::function<double()> translation;
  std::function<double()> motorForce;
  std::function<void(bool)> enableLimit;
};

struct Kind {
  const char* name;
  // There is no separate motor switch: a maxForce above zero turns the motor on. The axis must be
  // a unit vector.
  Slider (*make)(JointScene&, B2Body*, B2Body*, const B2Vec2& axis, double lower, double upper, bool limit,
                 double speed, double maxForce);
};

template <class Def, class J>
Slider makeSlider(JointScene& s, B2Body* a, B2Body* b, const B2Vec2& axis, double lower, double upper,
                  bool limit, double speed, double maxForce) {
  Def d;
  // Used alone, initialize would place both anchors at B's position, and the translation would
  // read 0 wherever B starts. Moving A's anchor to its origin makes the reading B's distance along
  // the axis, such as 1.02 for a box placed there.
  d.initialize(a, b, b->getPosition(), axis);
  d.localAnchorA.set(0, 0);  // the joint's zero is A's origin
  d.enableLimit = limit;
  d.lowerTranslation = lower;
  d.upperTranslation = upper;
  d.enableMotor = maxForce > 0;
  d.motorSpeed = speed;
  d.maxMotorForce = maxForce;
  auto* j = static_cast<J*>(s.world->createJoint(d));
  return Slider{j, [j] { return j->getJointTranslation(); }, [j] { return j->getMotorForce(); },
                [j](bool f) { j->enableLimit(f); }};
}

// Both instantiations share one signature, so each test can loop over this table and name the
// failing kind in its message.
const Kind kKinds[] = {{"line", &makeSlider<B2LineJointDef, B2LineJoint>},
                       {"prismatic", &makeSlider<B2PrismaticJointDef, B2PrismaticJoint>}};

// The position is projected on (-axis.y, axis.x), which gives the distance from the line through
// the origin. This holds for a unit axis and for A at the origin.
double perpendicularError(B2Body* b, const B2Vec2& axis) {
  const B2Vec2 p = b->getPosition();
  return std::abs(p.x * -axis.y + p.y * axis.x);
}

TEST(JointSlider, AMotorDrivesToTheUpperLimitAndRestsThere) {
  for (const Kind& k : kKinds) {
    JointScene s(0.0);
    B2Body* a = s.staticBody(0, 0);
    B2Body* b = s.boxBody(0, 0);
    const B2Vec2 axis(0.6, 0.8);
    // At speed 2 the box needs about 50 steps to cover the distance of 1, so the 200 steps leave a
    // long stretch pressed against the stop.
    Slider sl = k.make(s, a, b, axis, 0.0, 1.0, true, 2.0, 100.0);
    double worstPerp = 0.0, highest = 0.0;
    for (int i = 0; i < 200; ++i) {
      s.steps(1);
      worstPerp = std::max(worstPerp, perpendicularError(b, axis));
      highest = std::max(highest, sl.translation());
    }
    EXPECT_NEAR(sl.translation(), 1.0, 0.005) << k.name;
    // The highest translation is tracked over the whole run because a brief overshoot would have
    // been corrected by the last step.
    EXPECT_LE(highest, 1.005) << k.name;
    EXPECT_LT(worstPerp, 0.005) << k.name;
    // Pressing on the stop, saturated: the impulse of one 0.01 s step, 1, not the bound 100.
    EXPECT_NEAR(sl.motorForce(), 1.0, 1e-8) << k.name;
  }
}

TEST(JointSlider, TheUpperStopAllowsTheSlop) {
  for (const Kind& k : kKinds) {
    for (double beyond : {0.0, 0.02}) {
      JointScene s(0.0);
      B2Body* a = s.staticBody(0, 0);
      B2Body* b = s.boxBody(1.0 + beyond, 0);
      Slider sl = k.make(s, a, b, B2Vec2(1, 0), 0.0, 1.0, true, 0.0, 0.0);
      // The position solver uses data prepared here, so this call has to come first. The world is
      // not stepped, which leaves the position correction as the one thing that can move the box.
      sl.joint->initVelocityConstraints(stepOf(0.01));
      sl.joint->solvePositionConstraints(0.2);
      // Exactly on the stop nothing moves; past it, the correction leaves the slop.
      EXPECT_NEAR(sl.translation(), beyond == 0.0 ? 1.0 : 1.005, 1e-9) << k.name << " " << beyond;
    }
  }
}

TEST(JointSlider, ALockedSliderGoesToItsLockedPlaceAndStays) {
  for (const Kind& k : kKinds) {
    JointScene s(0.0);
    B2Body* a = s.staticBody(0, 0);
    B2Body* b = s.boxBody(0, 0);
    // The bounds are 0.005 apart, below the 0.01 threshold, so the joint treats them as one locked
    // place. The box starts a full unit away and must be pulled there.
    Slider sl = k.make(s, a, b, B2Vec2(1, 0), 1.0, 1.005, true, 0.0, 0.0);
    s.steps(5);
    EXPECT_NEAR(sl.translation(), 1.0, 0.005) << k.name;
    // Unlocked, this speed and the pull of 5 would carry the box about 5.5 along the axis in 100
    // steps.
    b->setLinearVelocity(B2Vec2(3, 0));
    s.gravity.x = 5.0;
    s.steps(100);
    EXPECT_NEAR(sl.translation(), 1.0, 0.005) << k.name;
    s.gravity.x = 0.0;
  }
}

TEST(JointSlider, ABodyOnItsLowerLimitFallsOnceTheLimitIsOff) {
  for (const Kind& k : kKinds) {
    JointScene s;  // gravity +y
    B2Body* a = s.staticBody(0, 0);
    B2Body* b = s.boxBody(0, 0);
    Slider sl = k.make(s, a, b, B2Vec2(0, -1), 0.0, 2.0, true, 0.0, 0.0);  // the axis points up
    // Falling means a negative translation here, so gravity presses the box on the lower limit.
    // After this long at rest it may be asleep, and the fall below then depends on enableLimit
    // waking it.
    s.steps(100);
    EXPECT_NEAR(sl.translation(), 0.0, 0.005) << k.name;
    sl.enableLimit(false);
    s.steps(10);
    EXPECT_LT(sl.translation(), -0.04) << k.name;  // about g t^2 / 2 = 0.05
  }
}

TEST(JointSlider, MotorForceIsTheImpulseOfTheLastStep) {
  for (const Kind& k : kKinds) {
    JointScene s(0.0);
    B2Body* a = s.staticBody(0, 0);
    B2Body* b = s.boxBody(0, 0, 0.5, 0.5, 100.0);
    // A box of mass 100 reaches 50 * 0.03 / 100 = 0.015 in three steps, far below the target speed
    // of 50, so the motor stays saturated. The equal bounds play no part because the limit is off.
    // The stored impulse is clamped per step, so it reads 0.5 and not a sum of 1.5.
    Slider sl = k.make(s, a, b, B2Vec2(1, 0), 0.0, 0.0, false, 50.0, 50.0);
    s.steps(3);
    EXPECT_NEAR(sl.motorForce(), 0.5, 1e-12) << k.name;  // 50 over one 0.01 s step, not 50
    EXPECT_NEAR(b->getLinearVelocity().x, 50.0 * 0.03 / b->getMass(), 1e-9) << k.name;
  }
}

}  // namespace
}  // namespace box2d_test
