// The contact solver's constraint set-up and passes, and a stack that must stand.
#include <gtest/gtest.h>

#include <cmath>

#include "box2D/common/B2Settings.h"
#include "box2D/common/math/B2Math.h"
#include "box2D/dynamics/B2TimeStep.h"
#include "box2D/dynamics/contacts/B2Contact.h"
#include "box2D/dynamics/contacts/B2ContactSolver.h"
#include "WorldSupport.h"

namespace box2d_test {
namespace {

using box2D::common::B2Settings;
using box2D::common::math::B2Math;
using box2D::dynamics::B2TimeStep;
using box2D::dynamics::contacts::B2Contact;
using box2D::dynamics::contacts::B2ContactSolver;

// A ball resting on the ground (touching) with the given downward speed.
struct Ball {
  Scene s{0.0};
  B2Body* ball;
  B2Fixture* ballFixture;
  B2Fixture* groundFixture;
  explicit Ball(double restitution, double frictionA = 0.6, double frictionB = 0.6) {
    B2Body* g = s.body(0, 0.5, B2Body::b2_staticBody);
    groundFixture = s.box(g, 5, 0.5, 0.0, nullptr, frictionA);
    groundFixture->setRestitution(0.0);
    ball = s.body(0, -0.495);
    ballFixture = s.circle(ball, 0.5);
    ballFixture->setRestitution(restitution);
    ballFixture->setFriction(frictionB);
    s.steps(1);
  }
  B2ContactSolver& solve(double speed) {
    ball->setLinearVelocity(B2Vec2(0, speed));
    static B2ContactSolver solver;
    std::vector<B2Contact*> contacts{s.world->getContactList()};
    B2TimeStep step;
    step.dt = 0.01;
    step.inv_dt = 100;
    solver.initialize(step, contacts, 1);
    return solver;
  }
};

TEST(ContactSolver, RestitutionBiasUsesTheLargerRestitutionAndAStrictThreshold) {
  Ball b(0.5);
  ASSERT_TRUE(b.s.world->getContactList() && b.s.world->getContactList()->isTouching());
  EXPECT_NEAR(b.solve(5.0).m_constraints[0].points[0].velocityBias, 2.5, 1e-9);
  EXPECT_EQ(b.solve(0.9).m_constraints[0].points[0].velocityBias, 0.0);
}

TEST(ContactSolver, FrictionMixesByTheGeometricMean) {
  Ball b(0.0, 0.4, 0.9);
  EXPECT_NEAR(b.solve(1.0).m_constraints[0].friction, 0.6, 1e-12);
  Ball z(0.0, 0.0, 0.9);
  EXPECT_EQ(z.solve(1.0).m_constraints[0].friction, 0.0);
}

TEST(ContactSolver, PositionCorrectionIsClampedBaumgarte) {
  const double slop = B2Settings::b2_linearSlop;
  auto correction = [&](double separation) {
    return B2Math::clamp(0.2 * (separation + slop), -B2Settings::b2_maxLinearCorrection, 0.0);
  };
  EXPECT_NEAR(correction(-0.1), -0.019, 1e-15);
  EXPECT_EQ(correction(-2.0), -0.2);
  EXPECT_EQ(correction(-0.005), 0.0);

  // The pass itself: a box sunk 0.1 into the ground rises by its share of -C.
  Scene s(0.0);
  B2Body* g = s.body(0, 0.5, B2Body::b2_staticBody);
  s.box(g, 5, 0.5, 0.0);
  B2Body* box = s.body(0, -0.4);
  s.box(box, 0.5, 0.5);
  s.steps(1);
  B2Contact* c = s.world->getContactList();
  ASSERT_TRUE(c && c->isTouching());
  B2ContactSolver solver;
  std::vector<B2Contact*> contacts{c};
  B2TimeStep step;
  step.dt = 0.01;
  box->m_xf.position.set(0, -0.4);
  box->m_sweep.c.set(0, -0.4);
  solver.initialize(step, contacts, 1);
  EXPECT_FALSE(solver.solvePositionConstraints(0.2));
  EXPECT_LT(box->m_sweep.c.y, -0.4);
}

TEST(ContactSolver, IgnoreGravityBodyKeepsItsVelocity) {
  Scene s(10.0);
  B2Body* b = s.body(0, 0);
  s.circle(b, 0.5);
  b->setIgnoreGravity(true);
  b->setLinearVelocity(B2Vec2(1, 2));
  s.steps(10);
  EXPECT_EQ(b->getLinearVelocity().x, 1.0);
  EXPECT_EQ(b->getLinearVelocity().y, 2.0);
  b->applyForce(B2Vec2(0, 100), b->getWorldCenter());
  s.world->step(0.01, 3, 3);
  EXPECT_NEAR(b->getLinearVelocity().y, 2.0 + 0.01 * 100 / b->getMass(), 1e-12);
}

TEST(ContactSolver, FiveBoxStackStandsForTenSeconds) {
  Scene s(10.0);
  s.ground(10.0);
  std::vector<B2Body*> boxes;
  for (int i = 0; i < 5; ++i) {
    B2Body* b = s.body(0, -0.5 - i * 1.0);
    s.box(b, 0.5, 0.5);
    boxes.push_back(b);
  }
  s.steps(100);  // settle
  std::vector<B2Vec2> start;
  for (auto* b : boxes) start.push_back(b->getPosition());
  s.steps(1000);
  for (size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_LT(std::abs(boxes[i]->getPosition().x - start[i].x), 0.1) << i;
    EXPECT_LT(std::abs(boxes[i]->getPosition().y - start[i].y), 0.1) << i;
    EXPECT_LT(std::abs(boxes[i]->getAngle()), 0.1) << i;
  }
  EXPECT_NEAR(boxes[4]->getPosition().y, -4.5, 0.1);
}

}  // namespace
}  // namespace box2d_test
