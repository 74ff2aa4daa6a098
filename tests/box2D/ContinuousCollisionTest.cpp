// Continuous collision: fast bodies stop at thin walls, sub-step lengths, and events
// that the pre-solve hook disables.
#include <gtest/gtest.h>

#include "box2D/dynamics/B2TimeStep.h"
#include "box2D/dynamics/contacts/B2Contact.h"
#include "WorldSupport.h"

namespace box2d_test {
namespace {

using box2D::dynamics::contacts::B2Contact;

// A bullet heading at a thin static wall at x = 5 at 300 units per second.
struct Shot {
  Scene s{0.0};
  B2Body* bullet;
  B2Body* wall;
  explicit Shot(bool continuous) {
    wall = s.body(5, 0, B2Body::b2_staticBody);
    s.box(wall, 0.05, 5, 0.0);
    bullet = s.body(0, 0);
    s.circle(bullet, 0.1);
    bullet->setBullet(true);
    bullet->setLinearVelocity(B2Vec2(300, 0));  // 2 units per step after the clamp
    B2World::m_continuousPhysics = continuous;
  }
  ~Shot() { B2World::m_continuousPhysics = false; }
};

TEST(ContinuousCollision, ABulletPassesAThinWallOnlyWithoutContinuousPhysics) {
  {
    Shot off(false);
    off.s.steps(10);
    EXPECT_GT(off.bullet->getPosition().x, 6.0);
  }
  {
    Shot on(true);
    on.s.steps(10);
    EXPECT_LT(on.bullet->getPosition().x, 5.0);
  }
}

// Records the time the event's bodies were advanced to when its contact is updated.
struct EventProbe {
  static inline B2Body* body = nullptr;
  static inline double t = -1.0;
  static void hook(B2Contact*, const box2D::collision::B2Manifold*) { t = body->m_sweep.t0; }
};

TEST(ContinuousCollision, AnEventSolvesTheRestOfTheStepWithoutWarmStarting) {
  // A kinematic box covering 2 units per step towards a dynamic box 1.8 units away:
  // the impact comes at about 0.9 of the step, and the sub-step lasts the rest of it.
  Scene s(0.0);
  B2World::m_continuousPhysics = true;
  B2Body* target = s.body(2.8, 0);
  s.box(target, 0.5, 0.5);
  B2Body* mover = s.body(0, 0, B2Body::b2_kinematicBody);
  s.box(mover, 0.5, 0.5, 0.0);
  mover->setLinearVelocity(B2Vec2(200, 0));
  EventProbe::body = mover;
  B2ContactListener::preSolveHook = &EventProbe::hook;
  s.steps(1);
  const double t = EventProbe::t;
  EXPECT_GT(t, 0.8);
  EXPECT_LT(t, 0.95);
  EXPECT_DOUBLE_EQ(B2World::s_timestep.dt, (1.0 - t) * 0.01);
  EXPECT_DOUBLE_EQ(B2World::s_timestep.inv_dt, 1.0 / B2World::s_timestep.dt);
  EXPECT_FALSE(B2World::s_timestep.warmStarting);
  EXPECT_EQ(B2World::s_timestep.dtRatio, 0.0);
  EXPECT_GT(target->getLinearVelocity().x, 0.0);  // pushed within the same step
  B2World::m_continuousPhysics = false;
}

void disableAll(B2Contact* c, const box2D::collision::B2Manifold*) { c->setEnabled(false); }

TEST(ContinuousCollision, AnEventDisabledByPreSolveLeavesBothBodiesWhereTheyWere) {
  Shot shot(true);
  B2ContactListener::preSolveHook = &disableAll;
  shot.s.steps(1);  // 2 units on, before the wall
  const double x = shot.bullet->getPosition().x;
  shot.s.steps(3);
  EXPECT_GT(shot.bullet->getPosition().x, x + 5.0);  // passed straight through
  EXPECT_EQ(shot.wall->getPosition().x, 5.0);
}

}  // namespace
}  // namespace box2d_test
