// The joint factory, linking by the world, and what a destroyed joint keeps.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "box2D/dynamics/joints/B2DistanceJoint.h"
#include "box2D/dynamics/joints/B2DistanceJointDef.h"
#include "box2D/dynamics/joints/B2FrictionJointDef.h"
#include "box2D/dynamics/joints/B2GearJoint.h"
#include "box2D/dynamics/joints/B2GearJointDef.h"
#include "box2D/dynamics/joints/B2LineJointDef.h"
#include "box2D/dynamics/joints/B2MouseJointDef.h"
#include "box2D/dynamics/joints/B2PrismaticJoint.h"
#include "box2D/dynamics/joints/B2PrismaticJointDef.h"
#include "box2D/dynamics/joints/B2PulleyJointDef.h"
#include "box2D/dynamics/joints/B2RevoluteJoint.h"
#include "box2D/dynamics/joints/B2RevoluteJointDef.h"
#include "box2D/dynamics/joints/B2WeldJointDef.h"
#include "core/ThrownString.h"
#include "JointSupport.h"
#include "GeometrySupport.h"

namespace box2d_test {
namespace {
using box2d_test::thrownBy;

using namespace box2D::dynamics::joints;

// Runs the factory over the nine real joint classes, then follows joints through linking,
// destruction and the end of their world. B2Joint::create only builds a joint, while the world's
// createJoint also links it, counts it and holds a reference. The world gives that reference up
// when the joint or one of its bodies is destroyed, so a test that reads a joint afterwards first
// takes a core::Ref of its own. The lists run from newest to oldest, which the checks on getNext
// depend on.
TEST(JointFramework, EachTypeWithItsClassGivesItsJointAndNothingElseDoes) {
  JointScene s(0.0);
  B2Body* a = s.boxBody(0, 0);
  B2Body* b = s.boxBody(3, 0);
  B2Body* c = s.boxBody(6, 0);
  // Two hinges for the gear to couple.
  B2RevoluteJointDef h;
  // A gear definition needs two existing hinges. They join the ground to b and to c, which leaves
  // a without any joint for the last check.
  h.initialize(s.world->getGroundBody(), b, B2Vec2(3, 0));
  B2Joint* hinge1 = s.world->createJoint(h);
  h.initialize(s.world->getGroundBody(), c, B2Vec2(6, 0));
  B2Joint* hinge2 = s.world->createJoint(h);
  const int32_t before = s.world->getJointCount();

  std::vector<core::Ref<B2JointDef>> defs{
      core::make<B2RevoluteJointDef>(), core::make<B2PrismaticJointDef>(), core::make<B2DistanceJointDef>(),
      core::make<B2PulleyJointDef>(),   core::make<B2MouseJointDef>(),     core::make<B2GearJointDef>(),
      core::make<B2LineJointDef>(),     core::make<B2WeldJointDef>(),      core::make<B2FrictionJointDef>()};
  // The definitions stand in the order of their types, so index 5 is the gear, type 6, and the
  // cast is valid.
  auto* gear = static_cast<B2GearJointDef*>(defs[5].get());
  gear->joint1 = hinge1;
  gear->joint2 = hinge2;
  for (size_t i = 0; i < defs.size(); ++i) {
    B2JointDef& d = *defs[i];
    EXPECT_EQ(d.type, static_cast<int32_t>(i + 1));
    d.bodyA = a;
    d.bodyB = b;
    // Set to something other than 0 to show that the joint does not take its ID from the
    // definition.
    d.ID = 7;
    core::Ref<B2Joint> j = B2Joint::create(d);
    ASSERT_TRUE(j) << i;
    EXPECT_EQ(j->getType(), d.type);
    EXPECT_EQ(j->ID, 0);
    EXPECT_FALSE(j->isLinked());
  }
  EXPECT_EQ(s.world->getJointCount(), before);

  B2DistanceJointDef wrongType;
  wrongType.bodyA = a;
  wrongType.bodyB = b;
  // The first three are no kinds at all. The revolute kind exists, but a distance definition is
  // not of the class it needs.
  for (int32_t type : {0, -1, 10, B2Joint::e_revoluteJoint}) {
    wrongType.type = type;
    EXPECT_FALSE(B2Joint::create(wrongType)) << type;
    EXPECT_EQ(s.world->createJoint(wrongType), nullptr);
  }
  // The opposite mismatch: the type is a real kind, but the base definition lacks that kind's
  // fields, so create returns null.
  B2JointDef plain;
  plain.type = B2Joint::e_distanceJoint;
  plain.bodyA = a;
  plain.bodyB = b;
  EXPECT_FALSE(B2Joint::create(plain));
  EXPECT_EQ(s.world->getJointCount(), before);
  EXPECT_EQ(a->getJointList(), nullptr);
}

TEST(JointFramework, SameOrNullBodiesFailTheAssertionAndLinkNothing) {
  JointScene s;
  B2Body* a = s.boxBody(0, 0);
  struct Case {
    B2Body* bodyA;
    B2Body* bodyB;
  };
  // Covers one body used twice, two nulls, which are also equal, and a null on either side.
  for (const Case& c : {Case{a, a}, Case{nullptr, nullptr}, Case{a, nullptr}, Case{nullptr, a}}) {
    B2DistanceJointDef d;
    d.bodyA = c.bodyA;
    d.bodyB = c.bodyB;
    // thrownBy gives an empty string when nothing is thrown, so a call that succeeds fails this
    // check too.
    EXPECT_EQ(thrownBy([&] { s.world->createJoint(d); }), "Assertion Failed");
  }
  EXPECT_EQ(s.world->getJointCount(), 0);
  EXPECT_EQ(a->getJointList(), nullptr);
}

TEST(JointFramework, IsActiveNeedsBothBodiesActive) {
  JointScene s;
  B2Body* a = s.boxBody(0, 0);
  B2Body* b = s.boxBody(2, 0);
  B2DistanceJointDef d;
  d.initialize(a, b, B2Vec2(0, 0), B2Vec2(2, 0));
  B2Joint* j = s.world->createJoint(d);
  EXPECT_TRUE(j->isActive());
  b->setActive(false);
  EXPECT_FALSE(j->isActive());
  // Made active again so that a alone is inactive at the last check.
  b->setActive(true);
  a->setActive(false);
  EXPECT_FALSE(j->isActive());
}

TEST(JointLifetime, DestroyedJointsKeepTheirSuccessorAndTheCleanupWalkEmptiesTheWorld) {
  JointScene s;
  B2Body* a = s.boxBody(0, 0);
  B2Body* b = s.boxBody(2, 0);
  B2DistanceJointDef d;
  d.initialize(a, b, B2Vec2(0, 0), B2Vec2(2, 0));
  B2Joint* first = s.world->createJoint(d);
  B2Joint* middle = s.world->createJoint(d);
  B2Joint* last = s.world->createJoint(d);
  ASSERT_EQ(s.world->getJointList(), last);
  // Without this reference middle could be freed by destroyJoint, and the reads below would use a
  // dead object.
  core::Ref<B2Joint> held(middle);
  s.world->destroyJoint(middle);
  // A destroyed joint still points to the one that followed it, while last has been linked past it
  // to the same joint.
  EXPECT_EQ(middle->getNext(), first);
  EXPECT_EQ(last->getNext(), first);
  EXPECT_EQ(s.world->getJointCount(), 2);
  s.world->destroyJoint(middle);  // a second time: nothing changes
  EXPECT_EQ(s.world->getJointCount(), 2);
  EXPECT_EQ(last->getNext(), first);

  // The engine's walk at scene end: destroy, then go on from the one destroyed.
  s.world->createJoint(d);
  B2Joint* j = s.world->getJointList();
  while (j) {
    // The joint must survive until getNext has been read. The reference goes at the end of each
    // turn, after j has moved on.
    core::Ref<B2Joint> keep(j);
    s.world->destroyJoint(j);
    j = j->getNext();
  }
  EXPECT_EQ(s.world->getJointCount(), 0);
  EXPECT_EQ(a->getJointList(), nullptr);
  EXPECT_EQ(b->getJointList(), nullptr);
}

TEST(JointLifetime, JointsOfADestroyedBodyStayReadableAfterTheWorldIsGone) {
  // Declared outside the scene's block so that both joints outlive the world.
  core::Ref<B2Joint> rod;
  core::Ref<B2Joint> hinge;
  {
    JointScene s;
    B2Body* a = s.boxBody(0, 0);
    B2Body* b = s.boxBody(2, 0);
    B2DistanceJointDef d;
    d.initialize(a, b, B2Vec2(0, 0), B2Vec2(2, 0));
    rod = core::Ref<B2Joint>(s.world->createJoint(d));
    B2RevoluteJointDef h;
    h.initialize(s.world->getGroundBody(), a, B2Vec2(0, 0));
    hinge = core::Ref<B2Joint>(s.world->createJoint(h));
    s.steps(10);
    // a is an end of both joints, so destroying it removes both, and b's list is emptied as well.
    s.world->destroyBody(a);
    EXPECT_EQ(s.world->getJointCount(), 0);
    EXPECT_EQ(b->getJointList(), nullptr);
    s.world->destroyJoint(rod.get());  // already gone with its body
    EXPECT_EQ(s.world->getJointCount(), 0);
    s.steps(1);
  }
  for (B2Joint* j : {rod.get(), hinge.get()}) {
    // The joints still reach their bodies, including the destroyed one, which is what keeps
    // anchors and forces readable.
    ASSERT_NE(j->getBodyA(), nullptr);
    EXPECT_TRUE(j->getAnchorA().isValid());
    EXPECT_TRUE(j->getReactionForce(100).isValid());
    EXPECT_FALSE(j->isLinked());
  }
  // The hinge held a at the origin, so the rod's anchor on it has barely moved in x.
  EXPECT_NEAR(rod->getAnchorA().x, 0.0, 0.05);
}

TEST(JointLifetime, AJointDroppedWithItsWorldLeavesNoBodyPointingAtIt) {
  B2Body* kept = nullptr;
  core::Ref<B2Body> body;
  core::Ref<B2Joint> held;
  {
    JointScene s;
    B2Body* a = s.boxBody(0, 0);
    kept = s.boxBody(2, 0);
    // Keeps this body alive after the world is gone, so that its joint list can be examined.
    body = core::Ref<B2Body>(kept);
    B2DistanceJointDef d;
    d.initialize(a, kept, B2Vec2(0, 0), B2Vec2(2, 0));
    // Nobody holds this first joint, so it goes with the world and must take its edge out of the
    // body's list.
    s.world->createJoint(d);
    held = core::Ref<B2Joint>(s.world->createJoint(d));
  }
  // The joint still held is no longer listed, and its edge is still in the body's list.
  EXPECT_FALSE(held->isLinked());
  // Fatal, since the next line reads through the pointer.
  ASSERT_NE(body->getJointList(), nullptr);
  EXPECT_EQ(body->getJointList()->joint, held.get());
  // Drops the last reference. The dying joint has to remove its own edge, or the body would be
  // left pointing at freed memory.
  held = nullptr;
  EXPECT_EQ(body->getJointList(), nullptr);
}

TEST(JointLifetime, AGearWhoseHingeLostItsGroundBodyStaysFinite) {
  JointScene s;
  B2Body* base = s.boxBody(0, 0, 0.5, 0.5, 10.0);
  B2Body* w1 = s.boxBody(0, 3);
  B2Body* w2 = s.boxBody(4, 3);
  B2RevoluteJointDef h;
  // The first body is an ordinary one here, not the ground, so that it can be destroyed later.
  h.initialize(base, w1, B2Vec2(0, 3));
  B2Joint* hinge1 = s.world->createJoint(h);
  h.initialize(s.world->getGroundBody(), w2, B2Vec2(4, 3));
  h.enableMotor = true;
  h.motorSpeed = 2.0;
  h.maxMotorTorque = 100.0;
  B2Joint* hinge2 = s.world->createJoint(h);
  B2GearJointDef g;
  g.bodyA = w1;
  g.bodyB = w2;
  g.joint1 = hinge1;
  g.joint2 = hinge2;
  g.ratio = 2.0;
  B2Joint* gear = s.world->createJoint(g);
  ASSERT_NE(gear, nullptr);
  s.steps(20);
  s.world->destroyBody(base);  // takes hinge1 with it; the gear keeps reading it
  // Three joints less hinge1 leaves two. The gear stays because its own bodies are w1 and w2, not
  // base.
  EXPECT_EQ(s.world->getJointCount(), 2);
  s.steps(300);
  // A bad value in the gear would spread to the wheels it couples, so both are checked along with
  // its reactions.
  EXPECT_TRUE(finite(w1));
  EXPECT_TRUE(finite(w2));
  EXPECT_TRUE(gear->getReactionForce(100).isValid());
  EXPECT_TRUE(std::isfinite(gear->getReactionTorque(100)));
}

TEST(JointLifetime, AJointDestroyedDuringAStepLivesUntilTheStepEnds) {
  JointScene s;
  B2Body* ground = s.ground();
  B2Body* b = s.boxBody(0, -0.49);
  B2Body* c = s.boxBody(3, -0.49);
  B2DistanceJointDef d;
  d.initialize(b, c, B2Vec2(0, -0.49), B2Vec2(3, -0.49));
  // The hook below captures nothing, so it reaches the world, the joint and the flag through
  // statics, which are set afresh before stepping.
  static B2World* world;
  static B2Joint* victim;
  static bool ran;
  world = s.world.get();
  victim = s.world->createJoint(d);
  ran = false;
  B2ContactListener::preSolveHook = [](box2D::dynamics::contacts::B2Contact*,
                                       const box2D::collision::B2Manifold*) {
    // The hook can run for several contacts and in each step, but victim may be used only once:
    // after the first destroy the raw pointer can dangle.
    if (ran) return;
    ran = true;
    world->destroyJoint(victim);
  };
  s.steps(3);
  // Shows that a contact really called the hook; otherwise nothing would have been destroyed
  // during a step.
  EXPECT_TRUE(ran);
  EXPECT_EQ(s.world->getJointCount(), 0);
  EXPECT_TRUE(finite(b));
  (void)ground;
}

}  // namespace
}  // namespace box2d_test
