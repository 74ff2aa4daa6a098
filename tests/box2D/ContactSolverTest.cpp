// The contact solver's constraint set-up and passes, and a stack that must stand.
#include <gtest/gtest.h>

#include <cmath>

#include "box2D/common/B2Settings.h"
#include "box2D/common/math/B2Math.h"
#include "box2D/dynamics/B2TimeStep.h"
#include "box2D/dynamics/contacts/B2Contact.h"
#include "box2D/dynamics/contacts/B2ContactSolver.h"
#include "WorldSupport.h"
#include "box2D/dynamics/contacts/B2PositionSolverManifold.h"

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

// A ball on static ground, its contact made by one step; the position pass is then run by
// hand with the ball placed `depth` below resting. The ball's one manifold point lies on
// the line through its centre and the equalized mass is 1, so the pass moves the ball out
// by exactly -C, its correction.
struct SunkBall {
  Scene s{0.0};
  B2Body* ball;
  B2Contact* contact = nullptr;
  SunkBall() {
    B2Body* g = s.body(0, 5.0, B2Body::b2_staticBody);
    s.box(g, 5, 5.0, 0.0);  // top face at y = 0; y grows downwards
    ball = s.body(0, -0.495);
    s.circle(ball, 0.5);
    s.steps(1);
    contact = s.world->getContactList();
  }
  // C of one pass with the ball `depth` deeper than resting (y = -0.5); the separation
  // the pass used goes to `separation`.
  double pass(double depth, double& separation) {
    const double y = -0.5 + depth;
    ball->m_xf.position.set(0, y);
    ball->m_sweep.c.set(0, y);
    B2ContactSolver solver;
    std::vector<B2Contact*> contacts{contact};
    B2TimeStep step;
    step.dt = 0.01;
    solver.initialize(step, contacts, 1);
    solver.solvePositionConstraints(B2Settings::b2_contactBaumgarte);
    separation = B2ContactSolver::s_psm.m_separations[0];
    EXPECT_EQ(ball->m_sweep.c.x, 0.0) << "the ball moves along the normal only";
    return ball->m_sweep.c.y - y;  // the ball rises (y falls) by -C
  }
};

TEST(ContactSolver, PositionCorrectionIsClampedBaumgarte) {
  SunkBall b;
  ASSERT_TRUE(b.contact && b.contact->isTouching());
  double resting = 0;
  b.pass(0.0, resting);  // the shapes' skins: resting is not quite separation 0
  const struct {
    double separation;
    double C;
  } cases[] = {
      {-0.1, -0.019}, {-2.0, -B2Settings::b2_maxLinearCorrection}, {-B2Settings::b2_linearSlop, 0.0}};
  for (const auto& c : cases) {
    double used = 0;
    const double C = b.pass(resting - c.separation, used);
    EXPECT_NEAR(used, c.separation, 1e-12);
    EXPECT_NEAR(C, c.C, 1e-15) << "separation " << c.separation;
  }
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
