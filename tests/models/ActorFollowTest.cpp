// An actor following another in each physics mode, anchoring to the screen,
// and the switch between being simulated always and only near the view.
#include <gtest/gtest.h>

#include "box2D/collision/shapes/B2MassData.h"
#include "box2D/dynamics/B2Body.h"
#include "engine/Engine.h"
#include "models/Actor.h"
#include "models/PhysicsMode.h"
#include "models/scene/Layer.h"
#include "platform/display/BlendMode.h"
#include "support/SceneBuilder.h"

namespace {

using box2D::common::math::B2Vec2;
using com::tessary::Engine;
using com::tessary::models::Actor;
using com::tessary::models::PhysicsMode;
using core::Ref;
using scenebuilder::Anim;

// An actor of 32 x 32 whose centre of mass lies 8 pixels right of its
// body's position.
Ref<Actor> offCentre(scenebuilder::Scene& scene, int32_t id, double x, double y) {
  Ref<Actor> a = scene.place(scene.type(id, 3, scene.sprite(32, 32)), x, y);
  box2D::collision::shapes::B2MassData mass;
  mass.mass = 1;
  mass.center.set(0.8, 0);
  mass.I = 1;
  a->body->setMassData(mass);
  return a;
}

// Normal mode: the body goes to the other's centre of mass and keeps its own
// angle; with an offset, the followed body stays where it was however often
// it is followed.
TEST(ActorFollow, ABodyGoesToTheOthersCentreOfMassKeepingItsAngle) {
  scenebuilder::Scene scene;
  Ref<Actor> leader = offCentre(scene, 5, 200, 100);
  Ref<Actor> follower = scene.place(scene.type(6, 3, scene.sprite(16, 16)), 0, 0);
  follower->body->setAngle(0.5);
  const B2Vec2 centre = leader->body->getWorldCenter();
  ASSERT_NEAR(centre.x - leader->body->getPosition().x, 0.8, 1e-9);
  follower->follow(leader.get());
  EXPECT_DOUBLE_EQ(follower->body->getPosition().x, centre.x);
  EXPECT_DOUBLE_EQ(follower->body->getPosition().y, centre.y);
  EXPECT_DOUBLE_EQ(follower->body->getAngle(), 0.5);

  for (int i = 0; i < 5; ++i) {
    follower->followWithOffset(leader.get(), 30, -20);
    scene.step(1);
  }
  EXPECT_DOUBLE_EQ(leader->body->getWorldCenter().x, centre.x);
  EXPECT_DOUBLE_EQ(leader->body->getWorldCenter().y, centre.y);
  EXPECT_NEAR(follower->body->getPosition().x, centre.x + 3, 1e-9);
  EXPECT_NEAR(follower->body->getPosition().y, centre.y - 2, 1e-9);
  EXPECT_DOUBLE_EQ(follower->body->getAngle(), 0.5);

  // Nobody to follow: nothing moves.
  const B2Vec2 at = follower->body->getPosition();
  follower->follow(nullptr);
  follower->followWithOffset(nullptr, 5, 5);
  EXPECT_EQ(follower->body->getPosition().x, at.x);
  EXPECT_EQ(follower->body->getPosition().y, at.y);
}

// Simple mode: the follower's origin lands on the other's centre (plus the
// offset), with no collision on the way.
TEST(ActorFollow, WithoutABodyTheOriginLandsOnTheOthersCentre) {
  scenebuilder::Scene scene({.physics = false, .collide = {{4, 4}}});
  Ref<Actor> leader = scene.place(scene.type(5, 4, scene.sprite(32, 32), PhysicsMode::SIMPLE_PHYSICS), 200, 100);
  Ref<Actor> wall = scene.place(scene.type(7, 4, scene.sprite(32, 32), PhysicsMode::SIMPLE_PHYSICS), 100, 100);
  Ref<Actor> follower = scene.place(scene.type(6, 4, scene.sprite(16, 16), PhysicsMode::SIMPLE_PHYSICS), 0, 100);
  follower->follow(leader.get());
  EXPECT_EQ(follower->realX, leader->getXCenter());
  EXPECT_EQ(follower->realY, leader->getYCenter());
  follower->followWithOffset(leader.get(), -150, 7);
  EXPECT_EQ(follower->realX, leader->getXCenter() - 150);
  EXPECT_EQ(follower->realY, leader->getYCenter() + 7);
  EXPECT_EQ(follower->collisionsCount, 0);
}

// Anchored, an actor is on the HUD with its layer kept, and its body stays
// active off screen; unanchored, it is back on that layer as it was.
TEST(ActorAnchor, AnchoringMovesOnceAndUnanchoringRestoresTheLayer) {
  scenebuilder::Scene scene;
  Ref<Actor> a = scene.place(scene.type(5, 3, scene.sprite(16, 16)), 100, 100);
  Engine& engine = scene.engine();
  auto home = core::make<com::tessary::models::scene::Layer>(4, "front", 0, 1, 1, 1,
                                                             platform::display::BlendMode::Normal, nullptr);
  engine.insertLayer(home, engine.getNumberOfLayers());
  engine.moveActorToLayer(a.get(), home.get());
  ASSERT_TRUE(engine.hudLayer);
  ASSERT_EQ(a->layer, home);
  a->unanchorFromScreen();  // not anchored: nothing
  EXPECT_EQ(a->layer, home);
  a->anchorToScreen();
  a->anchorToScreen();
  EXPECT_TRUE(a->isAnchoredToScreen());
  EXPECT_EQ(a->layer.get(), engine.hudLayer.get());
  EXPECT_EQ(a->cachedLayer, home);
  EXPECT_EQ(a->parent(), engine.hudLayer->actorContainer.get());
  EXPECT_TRUE(a->body->isAlwaysActive());
  a->unanchorFromScreen();
  EXPECT_FALSE(a->isHUD);
  EXPECT_EQ(a->layer, home);
  EXPECT_EQ(a->cachedLayer, nullptr);
  EXPECT_EQ(a->parent(), home->actorContainer.get());
  EXPECT_FALSE(a->body->isAlwaysActive());
}

// The body follows the switch only when asked; once always simulated, an
// actor far off screen keeps falling, and made sometimes simulated again it
// stops there.
TEST(ActorSimulation, AlwaysAndSometimesSimulatedWithAndWithoutTheBody) {
  scenebuilder::Scene scene({.gravityY = 10, .height = 5000});
  Ref<Actor> a = scene.place(scene.type(5, 3, scene.sprite(16, 16)), 100, 3000);
  a->makeAlwaysSimulate(false);
  EXPECT_TRUE(a->alwaysSimulates());
  EXPECT_FALSE(a->body->isAlwaysActive());
  a->makeSometimesSimulate(true);
  EXPECT_FALSE(a->alwaysSimulates());
  EXPECT_FALSE(a->body->isActive());
  // Already sometimes simulated: the body is left active.
  a->body->setActive(true);
  a->makeSometimesSimulate(true);
  EXPECT_TRUE(a->body->isActive());

  scene.step(2);
  ASSERT_FALSE(a->body->isActive()) << "off screen, the world switches it off";
  a->makeAlwaysSimulate();
  EXPECT_TRUE(a->body->isAlwaysActive());
  EXPECT_TRUE(a->body->isActive());
  const double y = a->getY();
  scene.step(20);
  EXPECT_TRUE(a->body->isActive());
  EXPECT_GT(a->getY(), y);
  a->makeSometimesSimulate();
  scene.step(2);
  const double stopped = a->getY();
  scene.step(20);
  EXPECT_FALSE(a->body->isActive());
  EXPECT_EQ(a->getY(), stopped);
}

}  // namespace
