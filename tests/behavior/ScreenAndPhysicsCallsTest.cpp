// The screen, camera and shake calls, and the physics calls: gravity handed
// out by reference (into the world, or the scratch vector without one),
// continuous collision and unit conversion.

#include "ScriptFixture.h"
#include "box2D/common/ValueRef.h"
#include "box2D/common/math/B2Vec2.h"
#include "box2D/dynamics/B2World.h"
#include "core/Reflect.h"
#include "platform/display/Sprite.h"

namespace scripttest {
namespace {

using box2D::common::math::B2Vec2;
using box2D::dynamics::B2World;
using core::Dynamic;

// Checks the screen, shake and physics calls by setting engine state directly and reading it back
// through Script, and the other way round. The gravity tests hold on to the reference that
// getGravity hands out and write through it, to show whose vector it is. Continuous collision is a
// static flag of B2World that outlives a test, so TearDown turns it on again.
class ScreenAndPhysicsCallsTest : public ScriptTest {
 protected:
  void TearDown() override {
    B2World::m_continuousPhysics = true;
    ScriptTest::TearDown();
  }
};

TEST_F(ScreenAndPhysicsCallsTest, TheScreenInGameUnits) {
  EXPECT_DOUBLE_EQ(Script::getScreenX(), 0);
  // An odd width shows that the half is not rounded: 321 / 2 = 160.5.
  Engine::screenWidth = 321;
  EXPECT_DOUBLE_EQ(Script::getScreenXCenter(), 160.5);
  Engine::SCALE = 2;
  Engine::cameraX = 200;
  Engine::cameraY = 50;
  // The camera position is divided by the scale: 200 / 2 = 100, and 50 / 2 = 25 for y.
  EXPECT_DOUBLE_EQ(Script::getScreenX(), 100);
  EXPECT_DOUBLE_EQ(Script::getScreenY(), 25);
  // Half the width is added without scaling: 100 + 160.5 = 260.5.
  EXPECT_DOUBLE_EQ(Script::getScreenXCenter(), 260.5);
  EXPECT_DOUBLE_EQ(Script::getScreenYCenter(), 125);
}

TEST_F(ScreenAndPhysicsCallsTest, AShakeWithTheDefaultsEndsAfterHalfASecondWithTheSceneInPlace) {
  call("startShakingScreen");
  EXPECT_TRUE(engine->isShaking);
  // The timer counts milliseconds, so the default of 0.5 seconds becomes 500.
  EXPECT_EQ(engine->shakeTimer, 500);
  EXPECT_DOUBLE_EQ(engine->shakeIntensity, 0.05);
  double farthest = 0;
  // The shake outlasts 49 steps and ends on the 50th, which makes a step 500 / 50 = 10
  // milliseconds.
  for (int i = 0; i < 49; ++i) {
    steps(1);
    farthest = std::max({farthest, std::abs(engine->master->x()), std::abs(engine->master->y())});
  }
  EXPECT_TRUE(engine->isShaking);
  // The offset on either axis stays within 0.05 * 320 = 16.
  EXPECT_LE(farthest, 0.05 * 320);
  steps(1);
  EXPECT_FALSE(engine->isShaking);
  EXPECT_EQ(engine->master->x(), 0);
  EXPECT_EQ(engine->master->y(), 0);

  Script::startShakingScreen(0.5, 10);
  // Three steps are far short of the 10 seconds asked for, so it is the stop call that ends this
  // shake and puts the scene back.
  steps(3);
  Script::stopShakingScreen();
  EXPECT_FALSE(engine->isShaking);
  EXPECT_EQ(engine->master->x(), 0);
}

TEST_F(ScreenAndPhysicsCallsTest, GravityWithoutAWorldIsTheScratchVector) {
  engine->world = nullptr;
  Script::setGravity(1, 9.5);
  auto g = Script::getGravity();
  // Repeated calls hand out the same object, not a new copy each time.
  EXPECT_EQ(g.get(), Script::getGravity().get());
  EXPECT_EQ(g.get(), Script::dummyVec.get());
  EXPECT_DOUBLE_EQ(g->value().x, 1);
  EXPECT_DOUBLE_EQ(g->value().y, 9.5);
}

TEST_F(ScreenAndPhysicsCallsTest, GravityWithAWorldIsTheWorldsOwn) {
  B2Vec2 sceneGravity(0, 10);
  engine->world = core::make<B2World>(&sceneGravity, true);
  auto g = Script::getGravity();
  // Writing the field by name on the returned reference changes the world's own gravity.
  core::setField(*g, "x", Dynamic(3.0));
  EXPECT_DOUBLE_EQ(engine->world->getGravity()->x, 3);
  Script::setGravity(-2, 4);
  // setGravity updates the engine's own fields as well as the world.
  EXPECT_DOUBLE_EQ(engine->gravityX, -2);
  EXPECT_DOUBLE_EQ(engine->world->getGravity()->y, 4);
  auto again = Script::getGravity();
  again->value().x = 7;
  EXPECT_DOUBLE_EQ(engine->world->getGravity()->x, 7);
  EXPECT_EQ(again.get(), Script::getGravity().get());
  // The world is let go while sceneGravity, whose address it was given, is still in scope.
  engine->world = nullptr;
}

TEST_F(ScreenAndPhysicsCallsTest, ContinuousCollisionAndUnits) {
  // Starts from false, so that the change made by the call can be seen.
  B2World::m_continuousPhysics = false;
  call("enableContinuousCollisions");
  EXPECT_TRUE(B2World::m_continuousPhysics);
  // Ten pixels make one physical unit: 25 / 10 = 2.5, and the reverse below.
  EXPECT_DOUBLE_EQ(Script::toPhysicalUnits(25), 2.5);
  EXPECT_DOUBLE_EQ(Script::toPixelUnits(2.5), 25);
}

}  // namespace
}  // namespace scripttest
