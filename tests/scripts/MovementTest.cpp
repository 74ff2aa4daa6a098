// The player's walking, slowdown, jump and ground detection on a small
// scene without gravity, with the ground given as the actor value the
// detector publishes unless the detector itself is under test.

#include <gtest/gtest.h>

#include <cmath>

#include "ScriptFixture.h"
#include "models/actor/Collision.h"
#include "models/actor/CollisionPoint.h"
#include "scripts/Design_1_1_Walking.h"
#include "scripts/Design_2_2_Jumping.h"
#include "scripts/Design_4_4_OnGround.h"
#include "scripts/Design_6_6_Slowdown.h"

namespace {

using com::tessary::models::Actor;
using com::tessary::models::actor::Collision;
using com::tessary::models::actor::CollisionPoint;

// Each test gets its own scene and player. The scene is declared first because the constructor
// places the player in it, and because members are destroyed in reverse, which lets go of the
// player before the scene.
class MovementTest : public ::testing::Test {
 protected:
  MovementTest() { player = f.scene.place(f.scene.type(0, 0, f.scene.sprite(32, 32)), 200, 100); }
  // Stands in for the detector: the value stays as written until the next call, since the tests
  // using it attach no ground script.
  void ground(bool on) { player->setActorValue("On Ground?", core::Dynamic(on)); }
  core::Ref<scripts::Design_1_1_Walking> walking(bool limit) {
    return f.attach<scripts::Design_1_1_Walking>(
        player.get(), "Walking",
        {{"Move Right Key", "right"}, {"Move Left Key", "left"}, {"Limit Speed?", limit}});
  }
  void slowdown() {
    f.attach<scripts::Design_6_6_Slowdown>(player.get(), "Slowdown", {{"Right Key", "right"}, {"Left Key", "left"}});
  }

  scripts_test::Fixture f;
  core::Ref<Actor> player;
};

TEST_F(MovementTest, WalkingPushesUpToTheCapAndLimitSpeedHoldsItExactly) {
  walking(true);
  slowdown();
  ground(true);
  f.hold("right");
  double last = 0;
  // The 300 steps bound the loop: a walk that never reaches 20 ends here and fails the equality
  // below instead of hanging.
  for (int i = 0; i < 300 && player->getXVelocity() < 20; ++i) {
    f.step();
    EXPECT_GE(player->getXVelocity(), last);
    last = player->getXVelocity();
  }
  // The key is still down, so five more steps would show any creep past 20 or drop below it.
  f.step(5);
  EXPECT_EQ(player->getXVelocity(), 20);
  EXPECT_TRUE(player->getActorValue("Facing Right?").toBool());
  // Released on the ground: the slowdown's 0.9 in every step.
  f.release("right");
  // 20 * 0.9 = 18, then 18 * 0.9 = 16.2; compared with a tolerance because 0.9 has no exact binary
  // form.
  f.step();
  EXPECT_NEAR(player->getXVelocity(), 18, 1e-9);
  f.step();
  EXPECT_NEAR(player->getXVelocity(), 16.2, 1e-9);
  // In the air: 0.99.
  ground(false);
  // One airborne step: 16.2 * 0.99 = 16.038, so the ground value alone changes the factor.
  f.step();
  EXPECT_NEAR(player->getXVelocity(), 16.2 * 0.99, 1e-9);
}

TEST_F(MovementTest, TheCapTestLooksAtTheFacingAndSlowToMaxIsStrict) {
  auto w = walking(false);
  player->setActorValue("Facing Right?", core::Dynamic(true));
  player->setXVelocity(20);
  EXPECT_TRUE(w->_customBlock_AtMaxWalkingSpeed());
  player->setXVelocity(19.99);
  EXPECT_FALSE(w->_customBlock_AtMaxWalkingSpeed());
  // Faster than 20 in size but against the facing, so it does not count as being at the cap.
  player->setXVelocity(-30);
  EXPECT_FALSE(w->_customBlock_AtMaxWalkingSpeed());
  player->setXVelocity(30);
  // Above the cap the speed is multiplied once, 30 * 0.5 = 15; it may land below 20 and is not
  // clamped to it.
  w->_customBlock_SlowToMax(0.5);
  EXPECT_EQ(player->getXVelocity(), 15);
  // Exactly 20 is not above the cap, so the factor is not applied.
  player->setXVelocity(20);
  w->_customBlock_SlowToMax(0.5);
  EXPECT_EQ(player->getXVelocity(), 20);
}

TEST_F(MovementTest, AStunnedPlayerNeitherWalksNorTurns) {
  walking(false);
  ground(true);
  player->setActorValue("hitted", core::Dynamic(true));
  f.hold("left");
  f.step(5);
  EXPECT_EQ(player->getXVelocity(), 0);
  EXPECT_TRUE(player->getActorValue("Facing Right?").toBool());
}

// A press in the air still starts a jump on landing within 150 ms.
TEST_F(MovementTest, APressShortlyBeforeLandingJumpsOnLanding) {
  // Steps between press and landing, at 10 ms each: 100 ms falls inside the window, 200 ms
  // outside.
  for (const auto& [early, jumps] : {std::pair{10, true}, std::pair{20, false}}) {
    SCOPED_TRACE(early * 10);
    // A fresh scene for each case, so a press remembered in one cannot start a jump in the next.
    scripts_test::Fixture g;
    auto p = g.scene.place(g.scene.type(0, 0, g.scene.sprite(32, 32)), 200, 100);
    g.attach<scripts::Design_2_2_Jumping>(p.get(), "Jumping", {{"Jump Key", "jump"}});
    p->setActorValue("On Ground?", core::Dynamic(false));
    g.step(2);  // the control seen up
    g.hold("jump");
    g.step(early);
    // Zeroed just before landing, so a reading of -35 after the next step can only come from the
    // jump.
    p->setYVelocity(0);
    p->setActorValue("On Ground?", core::Dynamic(true));
    g.step();
    EXPECT_EQ(p->getYVelocity() == -35, jumps);
  }
}

// The ground test takes the contact normal's vertical part in pixels,
// rounded half up: 0.05 gives 1, -0.05 gives 0, -0.06 gives -1.
TEST_F(MovementTest, AContactCountsAsGroundByItsRoundedNormal) {
  f.attach<scripts::Design_4_4_OnGround>(player.get(), "OnGround");
  struct Case {
    double normalY;
    bool sensor, fromBottom, ground;
  };
  // A rounded normal of either sign counts, as 0.05 and -0.06 show. With a zero normal the
  // from-bottom flag is enough, and a sensor contact is refused even when both other signs speak
  // for ground.
  const Case cases[] = {{0.05, false, false, true},  {-0.06, false, false, true}, {-0.05, false, false, false},
                        {0.0, false, true, true},    {0.5, true, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.normalY);
    auto record = core::make<Collision>();
    record->thisCollidedWithSensor = c.sensor;
    record->thisFromBottom = c.fromBottom;
    record->points = core::make<core::Array>();
    record->points->push(core::Dynamic(core::make<CollisionPoint>(0, 0, 0, c.normalY)));
    // Without a filed listener the loop below would call nothing, and the cases expecting false
    // would prove nothing.
    ASSERT_TRUE(player->collisionListeners && player->collisionListeners->size() > 0);
    // The contact is handed to the listeners directly, so no second body has to be placed and
    // collided.
    for (size_t i = 0; i < player->collisionListeners->size(); ++i)
      if (auto* fn = (*player->collisionListeners)[i].as<core::Function>())
        fn->call(std::array<core::Dynamic, 2>{core::Dynamic(record), core::Dynamic(player->collisionListeners)});
    // The listener only takes note of the contact; the value is read after a step, once the
    // detector has published it.
    f.step();
    EXPECT_EQ(player->getActorValue("On Ground?"), core::Dynamic(c.ground));
  }
  // The first step without a contact reads false.
  f.step();
  EXPECT_EQ(player->getActorValue("On Ground?"), core::Dynamic(false));
}

}  // namespace
