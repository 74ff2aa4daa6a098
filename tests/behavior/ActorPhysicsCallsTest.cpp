// Continuous collision of actors: bullet bodies and the world's sweep, in a
// scene with a physics world and without one.

#include <gtest/gtest.h>

#include "behavior/Script.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2World.h"
#include "support/SceneBuilder.h"

namespace scripttest {
namespace {

using box2D::dynamics::B2World;
using com::tessary::behavior::Script;

// Both tests change process-wide state, the engine held by Script and the world's static sweep
// flag, so TearDown puts both back. Without it the next test would start with the sweep off, since
// the first test ends with the flag false.
class ActorPhysicsCallsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    Script::resetStatics();
    B2World::m_continuousPhysics = true;
  }
};

TEST_F(ActorPhysicsCallsTest, TheSweepEndsWithTheLastBullet) {
  scenebuilder::Scene scene;
  Script::engine = &scene.engine();
  auto type = scene.type(5, 3, scene.sprite(32, 32));
  auto first = scene.place(type, 0, 0), second = scene.place(type, 100, 0);
  // Cleared first, so that the true read next can only come from the call with the null actor.
  B2World::m_continuousPhysics = false;
  Script::makeActorNotPassThroughTerrain(nullptr);
  EXPECT_TRUE(B2World::m_continuousPhysics) << "a null actor still switches the sweep on";
  Script::makeActorNotPassThroughTerrain(first);
  Script::makeActorNotPassThroughTerrain(second);
  EXPECT_TRUE(first->body->isBullet());
  EXPECT_TRUE(second->body->isBullet());
  // Two bullets exist here, so freeing one must leave the sweep on. The null call that follows
  // must not count as freeing the second.
  Script::makeActorPassThroughTerrain(first);
  EXPECT_FALSE(first->body->isBullet());
  EXPECT_TRUE(B2World::m_continuousPhysics) << "the second is still a bullet";
  Script::makeActorPassThroughTerrain(nullptr);
  EXPECT_TRUE(B2World::m_continuousPhysics);
  Script::makeActorPassThroughTerrain(second);
  EXPECT_FALSE(B2World::m_continuousPhysics);
}

TEST_F(ActorPhysicsCallsTest, WithoutAWorldOnlySimpleCollisionActorsChange) {
  scenebuilder::Options noWorld;
  noWorld.physics = false;
  scenebuilder::Scene scene(noWorld);
  Script::engine = &scene.engine();
  // The two types differ in their last argument, 1 here and 2 below; only the actor of the first
  // takes the continuousCollision flag when no world exists.
  auto simple = scene.place(scene.type(5, 3, scene.sprite(32, 32), 1), 0, 0);
  auto minimal = scene.place(scene.type(6, 3, scene.sprite(32, 32), 2), 50, 0);
  B2World::m_continuousPhysics = false;
  Script::makeActorNotPassThroughTerrain(simple);
  Script::makeActorNotPassThroughTerrain(minimal);
  EXPECT_TRUE(simple->continuousCollision);
  EXPECT_FALSE(minimal->continuousCollision);
  EXPECT_FALSE(B2World::m_continuousPhysics) << "no world to sweep";
  Script::makeActorPassThroughTerrain(simple);
  EXPECT_FALSE(simple->continuousCollision);
}

}  // namespace
}  // namespace scripttest
