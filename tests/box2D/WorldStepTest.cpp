// The world's lists, lock, mass rules, kinematic limits, screen-box activation and
// determinism.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "box2D/collision/shapes/B2MassData.h"
#include "box2D/dynamics/B2ContactImpulse.h"
#include "box2D/dynamics/B2Island.h"
#include "box2D/dynamics/B2TimeStep.h"
#include "box2D/dynamics/contacts/B2Contact.h"
#include "box2D/dynamics/controllers/B2Controller.h"
#include "box2D/dynamics/controllers/B2ControllerEdge.h"
#include "box2D/dynamics/joints/B2Joint.h"
#include "box2D/dynamics/joints/B2JointDef.h"
#include "core/ThrownString.h"
#include "WorldSupport.h"

namespace box2d_test {
namespace {

using box2D::collision::shapes::B2MassData;
using box2D::dynamics::contacts::B2Contact;
using box2D::dynamics::joints::B2Joint;
using box2D::dynamics::joints::B2JointDef;

// Scene adds no body of its own, so the single body here is the ground body the world makes for
// itself. It stays in the counts of the later tests, which is why three bodies remain after one of
// three added ones is destroyed.
TEST(WorldStep, NewWorldListsOneStaticGroundBody) {
  Scene s;
  EXPECT_EQ(s.world->getBodyCount(), 1);
  ASSERT_NE(s.world->getBodyList(), nullptr);
  EXPECT_EQ(s.world->getBodyList(), s.world->getGroundBody());
  EXPECT_EQ(s.world->getGroundBody()->getType(), B2Body::b2_staticBody);
  EXPECT_FALSE(B2World::m_continuousPhysics);
  EXPECT_TRUE(B2World::m_warmStarting);
}

TEST(WorldStep, DestroyedMiddleBodyStillYieldsItsSuccessor) {
  Scene s;
  B2Body* a = s.body(0, 0);
  // The extra reference keeps the body object alive after destroyBody, so its getNext() can still
  // be read below.
  core::Ref<B2Body> middle(s.body(1, 0));
  B2Body* c = s.body(2, 0);
  ASSERT_EQ(s.world->getBodyList(), c);
  s.world->destroyBody(middle.get());
  EXPECT_EQ(s.world->getBodyCount(), 3);
  // New bodies go to the head, so the list was c, middle, a, ground body. The destroyed body keeps
  // its own link to a, which lets a loop go on from the body it has just destroyed, while c and a
  // are joined to each other.
  EXPECT_EQ(middle->getNext(), a);
  EXPECT_EQ(c->getNext(), a);
  EXPECT_EQ(a->m_prev, c);
}

// Runs an action from inside the step through the pre-solve hook.
struct LockProbe {
  static inline B2World* world = nullptr;
  static inline B2Body* body = nullptr;
  // Makes the hook act once, however many contacts or steps call it. Being static, it outlives a
  // test, so it must be set back to false before the probe is used again.
  static inline bool ran = false;
  static inline B2Body* created = nullptr;
  static inline B2Fixture* fixture = nullptr;
  static inline bool massThrew = false;
  static inline B2Joint* joint = nullptr;
  static inline core::Ref<B2JointDef> jointDef;
  static void hook(B2Contact*, const box2D::collision::B2Manifold*) {
    if (ran) return;
    ran = true;
    auto bd = core::make<B2BodyDef>();
    created = world->createBody(*bd);
    auto fd = core::make<B2FixtureDef>();
    fd->shape = B2PolygonShape::asBox(1, 1);
    fixture = body->createFixture(*fd);
    // A locked world ignores this move without an error. The test tells by the height: had the
    // move gone through, y would be near 100 and not below 1.
    body->setPosition(B2Vec2(100, 100));
    // Unlike the two create calls above, which hand back null, setMassData throws when the world
    // is locked. Catching it here lets the step go on and lets the joint creation below be
    // reached.
    try {
      B2MassData md;
      md.mass = 5;
      body->setMassData(md);
    } catch (const core::ThrownString& e) {
      massThrew = e.text() == "Assertion Failed";
    }
    // Joints are not subject to the refusal, so a non-null result is expected even though the step
    // is still running.
    joint = world->createJoint(*jointDef);
  }
};

// Applies no impulse and moves nothing, so the joint can be created and solved in the middle of a
// step without disturbing the body under test.
class RecordingJoint : public B2Joint {
 public:
  using B2Joint::B2Joint;
  static core::Ref<B2Joint> make(const B2JointDef& def) { return core::make<RecordingJoint>(def); }
  B2Vec2 getAnchorA() override { return B2Vec2(); }
  B2Vec2 getAnchorB() override { return B2Vec2(); }
  B2Vec2 getReactionForce(double) override { return B2Vec2(); }
  double getReactionTorque(double) override { return 0.0; }
  void initVelocityConstraints(const box2D::dynamics::B2TimeStep&) override {}
  void solveVelocityConstraints(const box2D::dynamics::B2TimeStep&) override {}
  // True reports the position error as within tolerance, so this joint asks for no further
  // position iterations.
  bool solvePositionConstraints(double) override { return true; }
};

TEST(WorldStep, ListenerDuringStepIsRefusedBodiesAndFixturesButMayCreateJoints) {
  Scene s;
  B2Body* ground = s.ground();
  // y grows downwards and the ground's top is at 0. A half-height of 0.5 puts the box's bottom at
  // -0.49 + 0.5 = 0.01, an overlap of 0.01, so the very first step has a touching contact and
  // calls the pre-solve hook.
  B2Body* b = s.body(0, -0.49);
  s.box(b, 0.5, 0.5);
  // The table of joint kinds is shared by the whole program. The factory handed back here is
  // registered again at the end, so that later tests get the usual weld joint.
  const B2Joint::Factory weld = B2Joint::registerKind(B2Joint::e_weldJoint, &RecordingJoint::make);
  LockProbe::world = s.world.get();
  LockProbe::body = b;
  LockProbe::ran = false;
  LockProbe::jointDef = core::make<B2JointDef>();
  LockProbe::jointDef->type = B2Joint::e_weldJoint;
  LockProbe::jointDef->bodyA = ground;
  LockProbe::jointDef->bodyB = b;
  B2ContactListener::preSolveHook = &LockProbe::hook;
  const int fixtures = b->m_fixtureCount;
  const double mass = b->getMass();

  s.world->step(0.01, 3, 3);

  EXPECT_TRUE(LockProbe::ran);
  EXPECT_EQ(LockProbe::created, nullptr);
  EXPECT_EQ(LockProbe::fixture, nullptr);
  EXPECT_EQ(b->m_fixtureCount, fixtures);
  EXPECT_LT(b->getPosition().y, 1.0);
  EXPECT_TRUE(LockProbe::massThrew);
  EXPECT_EQ(b->getMass(), mass);
  EXPECT_NE(LockProbe::joint, nullptr);
  EXPECT_EQ(s.world->getJointCount(), 1);
  EXPECT_FALSE(s.world->isLocked());
  // The checks above are EXPECTs, which do not leave the test, so a failed one still reaches this
  // line and the factory is put back.
  B2Joint::registerKind(B2Joint::e_weldJoint, weld);
}

TEST(WorldStep, AnExceptionInsideTheStepLeavesTheWorldUnlocked) {
  Scene s;
  s.ground();
  B2Body* b = s.body(0, -0.49);
  s.box(b, 0.5, 0.5);
  // The exception travels out through step itself, so the lock has to be released while the stack
  // unwinds and not by a statement at the step's end. Scene's MapScope takes this hook away again
  // when the test ends.
  B2ContactListener::preSolveHook = [](B2Contact*, const box2D::collision::B2Manifold*) {
    throw core::ThrownString("boom");
  };
  EXPECT_THROW(s.world->step(0.01, 3, 3), core::ThrownString);
  EXPECT_FALSE(s.world->isLocked());
}

// A joint kind whose first velocity set-up throws, in the middle of an island solve.
class ThrowingJoint : public B2Joint {
 public:
  using B2Joint::B2Joint;
  // Counts down to zero, so a test can make one step fail and let the following ones run with the
  // same joint still in place.
  static inline int throwsLeft = 0;
  static core::Ref<B2Joint> make(const B2JointDef& def) { return core::make<ThrowingJoint>(def); }
  void initVelocityConstraints(const box2D::dynamics::B2TimeStep&) override {
    if (throwsLeft > 0) {
      --throwsLeft;
      throw core::ThrownString("Assertion Failed");
    }
  }
  B2Vec2 getAnchorA() override { return B2Vec2(); }
  B2Vec2 getAnchorB() override { return B2Vec2(); }
  B2Vec2 getReactionForce(double) override { return B2Vec2(); }
  double getReactionTorque(double) override { return 0.0; }
  void solveVelocityConstraints(const box2D::dynamics::B2TimeStep&) override {}
  bool solvePositionConstraints(double) override { return true; }
};

TEST(WorldStep, AnExceptionInsideAnIslandSolveLeavesLaterStepsWhole) {
  Scene s;
  B2Body* ground = s.ground();
  B2Body* box = s.body(0, -0.5);
  s.box(box, 0.5, 0.5);
  B2Body* other = s.body(5, -0.5);
  s.box(other, 0.5, 0.5);
  const B2Joint::Factory friction = B2Joint::registerKind(B2Joint::e_frictionJoint, &ThrowingJoint::make);
  auto def = core::make<B2JointDef>();
  def->type = B2Joint::e_frictionJoint;
  // The joint puts both boxes into one island although they stand 5 units apart, so the exception
  // interrupts the solve for both of them.
  def->bodyA = box;
  def->bodyB = other;
  def->collideConnected = true;
  s.world->createJoint(*def);
  // Lets the ground contacts settle first, with throwsLeft still 0, so the failure hits a world
  // already in steady use.
  s.steps(5);
  ThrowingJoint::throwsLeft = 1;
  EXPECT_THROW(s.world->step(0.01, 3, 3), core::ThrownString);
  EXPECT_FALSE(s.world->isLocked());
  // Long enough for lasting damage to show: a box whose ground contact was no longer solved would
  // fall about 0.5 * 10 * 2 * 2 = 20 units in these 2 seconds, far beyond the tolerance of 0.05.
  s.steps(200);
  EXPECT_NEAR(box->getPosition().y, -0.5, 0.05);  // still resting on the ground
  EXPECT_NEAR(other->getPosition().y, -0.5, 0.05);
  (void)ground;
  B2Joint::registerKind(B2Joint::e_frictionJoint, friction);
}

TEST(WorldStep, MassRules) {
  Scene s;
  B2Body* b = s.body(3, 4);
  // Both fixtures have density 0, so the summed mass is 0. A dynamic body must not end up without
  // mass, so resetMassData falls back to mass 1 with inertia 0 and the centre at the body's
  // origin.
  s.box(b, 1, 1, 0.0);
  s.circle(b, 1, 0.0);
  b->resetMassData();
  EXPECT_EQ(b->getMass(), 1.0);
  EXPECT_EQ(b->m_invMass, 1.0);
  EXPECT_EQ(b->getInertia(), 0.0);
  EXPECT_EQ(b->getLocalCenter().x, 0.0);
  EXPECT_EQ(b->getLocalCenter().y, 0.0);

  B2MassData md;
  // The same fallback holds for mass data set by hand: mass 0 becomes 1, while the given inertia
  // of 2 is kept.
  md.mass = 0.0;
  md.I = 2.0;
  b->setMassData(md);
  EXPECT_EQ(b->getMass(), 1.0);
  EXPECT_EQ(b->getInertia(), 2.0);

  B2Body* st = s.body(0, 0, B2Body::b2_staticBody);
  md.mass = 5;
  // A static body ignores mass data and keeps mass 0.
  st->setMassData(md);
  EXPECT_EQ(st->getMass(), 0.0);
}

TEST(WorldStep, KinematicSpeedIsClampedByTheTranslationLimit) {
  Scene s;
  B2Body* k = s.body(0, 0, B2Body::b2_kinematicBody);
  // The speed is 500, or 5 units in a step of 0.01. The limit is 2 units a step, so the velocity
  // is scaled by 2 / 5 = 0.4 to (120, 160), which keeps its direction and moves the body by (1.2,
  // 1.6).
  k->setLinearVelocity(B2Vec2(300, 400));
  // -200 * 0.01 is a turn of -2 radians, beyond the limit of half a pi per step. The speed becomes
  // -(pi / 2) / 0.01 = -50 pi, with its sign kept.
  k->setAngularVelocity(-200);
  s.world->step(0.01, 3, 3);
  EXPECT_DOUBLE_EQ(k->getLinearVelocity().x, 120.0);
  EXPECT_DOUBLE_EQ(k->getLinearVelocity().y, 160.0);
  EXPECT_DOUBLE_EQ(k->getAngularVelocity(), -50.0 * 3.141592653589793);
  EXPECT_NEAR(k->getPosition().x, 1.2, 1e-12);
  EXPECT_NEAR(k->getPosition().y, 1.6, 1e-12);
}

TEST(WorldStep, StepRecordAndZeroStep) {
  Scene s;
  B2Body* b = s.body(0, 0);
  s.circle(b, 0.5);
  s.world->step(0.01, 3, 3);
  // dtRatio is the previous inverse step times the current step. There is no previous step yet, so
  // it is 0.
  EXPECT_DOUBLE_EQ(B2World::s_timestep2.dtRatio, 0.0);
  EXPECT_DOUBLE_EQ(s.world->m_inv_dt0, 100.0);
  const double y = b->getPosition().y;
  s.world->step(0.0, 3, 3);
  EXPECT_EQ(B2World::s_timestep2.inv_dt, 0.0);
  // A zero step records inv_dt as 0 but leaves the remembered inverse step at 100. The next real
  // step therefore gets 100 * 0.01 = 1 and not 0.
  EXPECT_DOUBLE_EQ(s.world->m_inv_dt0, 100.0);
  EXPECT_EQ(b->getPosition().y, y);
  s.world->step(0.01, 3, 3);
  EXPECT_DOUBLE_EQ(B2World::s_timestep2.dtRatio, 1.0);
}

// A 1x1 body with its actor box around it.
B2Body* boxed(Scene& s, double x, double y, int32_t type = B2Body::b2_dynamicBody) {
  B2Body* b = s.body(x, y, type);
  s.box(b, 0.5, 0.5);
  // origin is the offset from the body's position to the box's top left corner, so with size 1 the
  // actor box covers the same square as the fixture. The screen test uses this box.
  b->origin.set(-0.5, -0.5);
  b->size.set(1.0, 1.0);
  return b;
}

TEST(WorldStep, ScreenBoxSwitchesBodiesOffAndBackOn) {
  Scene s(0.0);
  s.screen = B2AABB(B2Vec2(0, 0), B2Vec2(10, 10));
  s.world->setScreenBounds(&s.screen);
  B2Body* outside = boxed(s, 20, 5);
  B2Body* near = boxed(s, 21, 5);  // touches `outside`
  outside->setLinearVelocity(B2Vec2(1, 0));
  B2Body* always = boxed(s, 30, 5);
  always->setAlwaysActive(true);
  s.steps(2);
  // Leaving the screen does more than clear the active flag: the body also falls asleep, loses its
  // velocity and drops its contact with its neighbour.
  EXPECT_FALSE(outside->isActive());
  EXPECT_FALSE(outside->isAwake());
  EXPECT_EQ(outside->getLinearVelocity().x, 0.0);
  EXPECT_EQ(outside->getContactList(), nullptr);
  EXPECT_FALSE(near->isActive());
  EXPECT_TRUE(always->isActive());

  // Exactly touching: the box's right edge at x = 0.
  outside->m_xf.position.set(-0.5, 5);
  // The right edge is position + origin + size = -0.5 - 0.5 + 1 = 0, the screen's left side.
  // Touching counts as being on screen, so the body is switched on and woken.
  s.steps(1);
  EXPECT_TRUE(outside->isActive());
  EXPECT_TRUE(outside->isAwake());

  // Always-active and inactive: never switched back on by the box.
  always->setActive(false);
  always->m_xf.position.set(5, 5);
  s.steps(1);
  EXPECT_FALSE(always->isActive());
}

TEST(WorldStep, WithoutAScreenBoxNothingSwitches) {
  // No screen bounds are set here, so distance has no effect, and a body switched off by hand
  // stays off.
  Scene s(0.0);
  B2Body* far = boxed(s, 1000, 1000);
  far->setLinearVelocity(B2Vec2(1, 0));
  B2Body* off = boxed(s, 2000, 0);
  off->setActive(false);
  s.steps(3);
  EXPECT_TRUE(far->isActive());
  EXPECT_TRUE(far->isAwake());
  EXPECT_FALSE(off->isActive());
}

TEST(WorldStep, PausedBodyStaysAloneButMovesWithATouchingIsland) {
  Scene s(10.0);
  B2Body* lone = boxed(s, -5, -3);
  // Gravity is on, yet the paused body holds its height exactly, since no other body touches it
  // and could bring it into an island.
  lone->setPaused(true);
  s.steps(10);
  EXPECT_EQ(lone->getPosition().y, -3.0);

  // A paused box resting on an awake falling one is carried along by its island.
  Scene t(10.0);
  B2Body* lower = boxed(t, 0, 0);
  // The centres are 0.999 apart and the half-heights add up to 1, so the boxes overlap by 0.001
  // and touch from the first step. There is no ground, so both are free to fall.
  B2Body* upper = boxed(t, 0, -0.999);
  upper->setPaused(true);
  t.steps(1);  // the contact begins touching
  const double y0 = upper->getPosition().y;
  t.steps(5);
  EXPECT_GT(upper->getPosition().y, y0);
  EXPECT_GT(lower->getPosition().y, 0.0);
}

TEST(WorldStep, ControllersLinkOnceAndUnlinkFromTheMiddle) {
  using box2D::dynamics::controllers::B2Controller;
  Scene s;
  auto c1 = core::make<B2Controller>();
  auto c2 = core::make<B2Controller>();
  auto c3 = core::make<B2Controller>();
  s.world->createController(c1.get());
  s.world->createController(c2.get());
  s.world->createController(c3.get());
  try {
    // The second registration must throw and leave the list untouched, hence the count of 3 below.
    s.world->createController(c2.get());
    FAIL();
  } catch (const core::ThrownString& e) {
    EXPECT_EQ(e.text(), "Controller can only be a member of one world");
  }
  EXPECT_EQ(s.world->m_controllerCount, 3);
  s.world->removeController(c2.get());
  // Controllers are linked at the head, giving c3, c2, c1. Taking out c2 must join c3 and c1 in
  // both directions.
  EXPECT_EQ(s.world->m_controllerList.get(), c3.get());
  EXPECT_EQ(c3->getNext(), c1.get());
  EXPECT_EQ(c1->m_prev, c3.get());
  EXPECT_EQ(s.world->m_controllerCount, 2);

  B2Body* a = s.body(0, 0);
  B2Body* b = s.body(1, 0);
  c1->addBody(a);
  c1->addBody(b);
  c3->addBody(a);
  EXPECT_EQ(a->m_controllerCount, 2);
  c1->removeBody(a);
  EXPECT_EQ(a->m_controllerCount, 1);
  // The body's edge for c1 is gone and the one for c3 is left as the sole entry, with no stale
  // link behind it.
  EXPECT_EQ(a->getControllerList()->controller, c3.get());
  EXPECT_EQ(a->getControllerList()->nextController, nullptr);
  // Destroying a body also takes it out of its controllers. b was the last body in c1, so that
  // count drops to 0; destroying c3 below does the same from the other side and frees a.
  s.world->destroyBody(b);
  EXPECT_EQ(c1->m_bodyCount, 0);
  s.world->destroyController(c3.get());
  EXPECT_EQ(a->m_controllerCount, 0);
  EXPECT_EQ(s.world->m_controllerCount, 1);
}

// The poses of a 20-row pyramid after each step.
std::vector<double> pyramidPoses(int steps) {
  Scene s;
  s.ground(40.0);
  for (int row = 0; row < 20; ++row) {
    for (int i = 0; i < 20 - row; ++i) {
      // Each row is shifted by half a box and raised by one, so a box rests on two below it. The
      // rows hold 20 down to 1 boxes, 210 in all.
      B2Body* b = s.body(-9.5 + row * 0.5 + i * 1.0, -0.5 - row * 1.0);
      s.box(b, 0.5, 0.5);
    }
  }
  std::vector<double> out;
  for (int k = 0; k < steps; ++k) {
    s.steps(1);
    // The walk covers 212 bodies, with the world's own ground body and the scene's. Three numbers
    // for each give 636 values a step, in list order, so the two runs can be compared position by
    // position.
    for (B2Body* b = s.world->getBodyList(); b; b = b->getNext()) {
      out.push_back(b->getPosition().x);
      out.push_back(b->getPosition().y);
      out.push_back(b->getAngle());
    }
  }
  return out;
}

// The impulse record a step leaves behind holds, for each point index, the impulses of the
// last contact reported with a point of that index: here the second point's come from the
// box's island, solved before the ball's, whose contact has one point only.
TEST(WorldStep, TheImpulseRecordKeepsTheLastImpulsesOfEachPoint) {
  Scene s(10.0);
  s.ground(20.0);
  B2Body* ball = s.body(-3.0, -0.5);  // the oldest body: its island is solved last
  s.circle(ball, 0.5);
  B2Body* box = s.body(3.0, -0.5);
  s.box(box, 0.5, 0.5);
  s.steps(60);
  const B2Contact* ballContact = ball->getContactList()->contact;
  const B2Contact* boxContact = box->getContactList()->contact;
  // An assertion that ends the test, because reading the second point below makes sense only if
  // the box's contact has two.
  ASSERT_EQ(ballContact->getManifold()->m_pointCount, 1);
  ASSERT_EQ(boxContact->getManifold()->m_pointCount, 2);
  const auto& ballPoint = ballContact->getManifold()->m_points[0];
  const auto& boxPoint = boxContact->getManifold()->m_points[1];
  ASSERT_GT(ballPoint.m_normalImpulse, 0.0);
  ASSERT_GT(boxPoint.m_normalImpulse, 0.0);

  const auto& impulse = *box2D::dynamics::B2Island::s_impulse;
  ASSERT_EQ(impulse.normalImpulses.size(), 2u);
  // Slot 0 was written for the box first and then overwritten for the ball. Slot 1 was not touched
  // by the ball's one-point contact, so it still holds the box's values.
  EXPECT_EQ(impulse.normalImpulses[0], ballPoint.m_normalImpulse);
  EXPECT_EQ(impulse.tangentImpulses[0], ballPoint.m_tangentImpulse);
  EXPECT_EQ(impulse.normalImpulses[1], boxPoint.m_normalImpulse);
  EXPECT_EQ(impulse.tangentImpulses[1], boxPoint.m_tangentImpulse);
}

TEST(WorldStep, PyramidRunsAreBitIdentical) {
  const auto a = pyramidPoses(200);
  const auto b = pyramidPoses(200);
  ASSERT_EQ(a.size(), b.size());
  // Compares bits and allows no tolerance, so even 0.0 and -0.0 would differ. The second run
  // starts in a process where the first has already used the shared static state, so anything
  // carried over from it would show here. Equal sizes are asserted first, or the comparison could
  // read past the shorter array.
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(double)), 0);
}

}  // namespace
}  // namespace box2d_test
