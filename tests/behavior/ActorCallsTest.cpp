// The actor calls: finding and recycling actors, and continuous collision
// (bullet bodies and the world's sweep) with a physics world and without one.

#include <gtest/gtest.h>

#include "behavior/Script.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2World.h"
#include "core/Array.h"
#include "engine/Engine.h"
#include "engine/TraceCapture.h"
#include "models/actor/Group.h"
#include "support/SceneBuilder.h"

namespace scripttest {
namespace {

using box2D::dynamics::B2World;
using com::tessary::behavior::Script;

class ActorCallsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    Script::resetStatics();
    B2World::m_continuousPhysics = true;
  }
};

TEST_F(ActorCallsTest, TheSweepEndsWithTheLastBullet) {
  scenebuilder::Scene scene;
  Script::engine = &scene.engine();
  auto type = scene.type(5, 3, scene.sprite(32, 32));
  auto first = scene.place(type, 0, 0), second = scene.place(type, 100, 0);
  B2World::m_continuousPhysics = false;
  Script::makeActorNotPassThroughTerrain(nullptr);
  EXPECT_TRUE(B2World::m_continuousPhysics) << "a null actor still switches the sweep on";
  Script::makeActorNotPassThroughTerrain(first);
  Script::makeActorNotPassThroughTerrain(second);
  EXPECT_TRUE(first->body->isBullet());
  EXPECT_TRUE(second->body->isBullet());
  Script::makeActorPassThroughTerrain(first);
  EXPECT_FALSE(first->body->isBullet());
  EXPECT_TRUE(B2World::m_continuousPhysics) << "the second is still a bullet";
  Script::makeActorPassThroughTerrain(nullptr);
  EXPECT_TRUE(B2World::m_continuousPhysics);
  Script::makeActorPassThroughTerrain(second);
  EXPECT_FALSE(B2World::m_continuousPhysics);
}

TEST_F(ActorCallsTest, LiveActorsByIdentifierTypeAndGroupAndRecycling) {
  scenebuilder::Scene scene;
  Script::engine = &scene.engine();
  auto type = scene.type(5, 3, scene.sprite(32, 32));
  auto actor = scene.place(type, 0, 0);
  EXPECT_EQ(Script::getActor(actor->ID), actor);
  EXPECT_EQ(Script::getActor(424242), nullptr);
  ASSERT_TRUE(Script::getActorsOfType(type));
  EXPECT_TRUE(Script::getActorsOfType(type)->contains(core::Dynamic(actor)));
  ASSERT_TRUE(Script::getActorGroup(3));
  EXPECT_EQ(Script::getActorGroup(3)->ID, 3);
  EXPECT_EQ(Script::getActorGroup(999), nullptr);
  Script::recycleActor(nullptr);
  Script::recycleActor(actor);
  auto pool = scene.engine().getRecycledActorsOfType(type.get());
  ASSERT_TRUE(pool);
  EXPECT_TRUE(pool->contains(core::Dynamic(actor)));
  engine_test::TraceCapture traces;
  EXPECT_EQ(Script::getActorType(424242), nullptr);
  EXPECT_TRUE(traces.has("Error: resource with id 424242 doesn't exist."));
}

TEST_F(ActorCallsTest, WithoutAWorldOnlySimpleCollisionActorsChange) {
  scenebuilder::Options noWorld;
  noWorld.physics = false;
  scenebuilder::Scene scene(noWorld);
  Script::engine = &scene.engine();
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
