// Where an actor is in each physics mode, its origin and angle, the smooth
// drawn position, velocities, forces and physical properties, the tweens and
// the order of actors inside their display parent.
#include <gtest/gtest.h>

#include <cmath>

#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2BodyDef.h"
#include "engine/Engine.h"
#include "platform/display/BlendMode.h"
#include "platform/display/ColorMatrixFilter.h"
#include "models/Actor.h"
#include "models/PhysicsMode.h"
#include "models/Region.h"
#include "models/actor/ActorTweenProperties.h"
#include "support/SceneBuilder.h"
#include "utils/Utils.h"
#include "utils/motion/TweenManager.h"

namespace {

using box2D::dynamics::B2Body;
using com::tessary::Engine;
using com::tessary::models::Actor;
using com::tessary::models::PhysicsMode;
using com::tessary::models::Region;
using com::tessary::utils::Utils;
using core::make;
using core::Ref;

// The size is written straight into the cached fields because no sprite or body is given here to
// supply one. The expected positions below depend on half of it.
Ref<Actor> bodiless(scenebuilder::Scene& scene, int32_t mode, double w = 32, double h = 32) {
  Actor::Args a;
  a.physicsMode = mode;
  Ref<Actor> actor = scene.actor(a);
  actor->cacheWidth = w;
  actor->cacheHeight = h;
  return actor;
}

TEST(ActorTransform, PositionsInEachMode) {
  scenebuilder::Scene scene;
  // Minimal: 31 wide, offset (2, 0).
  Ref<Actor> minimal = bodiless(scene, PhysicsMode::MINIMAL_PHYSICS, 31, 10);
  // setX adds half the width, cut to 15, and the offset: 100 + 15 + 2 = 117. The centre leaves the
  // offset out, giving 115.
  minimal->currOffset->setTo(2, 0);
  minimal->setX(100);
  EXPECT_EQ(minimal->realX, 117);
  EXPECT_EQ(minimal->colX, 100);
  EXPECT_EQ(minimal->getXCenter(), 115);
  minimal->setXCenter(50);
  // Setting the centre takes off the exact half, 15.5, and adds back the cut one, 15: 50 - 15.5 +
  // 15 = 49.5, then the offset of 2.
  EXPECT_EQ(minimal->realX, 49.5 + 2);

  // Normal: 40 wide, the body at 12 units; a region's body at 10.
  Ref<Actor> normal = scene.place(scene.type(5, 3, scene.sprite(40, 40)), 0, 0);
  normal->setX(100);
  // Ten pixels make one body unit, and a body sits at its centre: (100 + 20) / 10 = 12. The region
  // below adds no half width, so 100 / 10 = 10.
  EXPECT_DOUBLE_EQ(normal->body->getPosition().x, 12);
  Region* region = scene.engine().createBoxRegion(0, 0, 40, 40);
  region->setX(100);
  EXPECT_DOUBLE_EQ(region->body->getPosition().x, 10);

  // Rounding goes half up.
  normal->body->setPosition(box2D::common::math::B2Vec2(1.25, 0));
  // With no offset the centre comes from the body alone: 12.5 pixels give 13, while -12.5 gives
  // -12 and not -13.
  normal->currOffset->setTo(0, 0);
  EXPECT_EQ(normal->getXCenter(), 13);
  normal->body->setPosition(box2D::common::math::B2Vec2(-1.25, 0));
  EXPECT_EQ(normal->getXCenter(), -12);
  // This is the sum setX makes, written out for a position of 12.5, so getX(false) has to undo
  // both parts exactly.
  minimal->realX = 12.5 + 15 + 2;
  EXPECT_EQ(minimal->getX(false), 12.5);
  EXPECT_EQ(minimal->getX(), 13);

  // The screen position takes off the camera; a HUD actor's does not.
  Engine::cameraX = 200;
  // The camera is in scaled pixels, so 200 at a scale of 2 takes 100 off the position.
  Engine::SCALE = 2;
  EXPECT_EQ(minimal->getScreenX(), 13 - 100);
  minimal->isHUD = true;
  EXPECT_EQ(minimal->getScreenX(), 13);
  // Both values are static and outlive this test, so they are put back for the tests that follow.
  Engine::cameraX = 0;
  Engine::SCALE = 1;
}

TEST(ActorTransform, SmoothMotionClosesTheGap) {
  scenebuilder::Scene scene;
  struct Case {
    double gap, moved;
  };
  // A small gap closes whole, a middling one by half, and a larger one by 9.9 at the most in
  // either direction. A huge gap is jumped in one go.
  for (Case c : {Case{2, 2}, Case{6, 3}, Case{30, 9.9}, Case{100000, 100000}, Case{-30, -9.9}}) {
    Ref<Actor> a = bodiless(scene, PhysicsMode::MINIMAL_PHYSICS);
    a->enableSmoothMotion();
    // Without this rebuild the jump would fall on the measured one, and each case would report its
    // whole gap.
    a->updateDrawingMatrix();  // the first rebuild snaps
    a->realX += c.gap;
    a->updateDrawingMatrix();
    // realX less the gap is where the drawing started. With a gap of 6 the target is 6 ahead, the
    // drawn position 3 ahead, and the result is 3.
    EXPECT_NEAR(a->drawX - (a->realX - c.gap), c.moved, 1e-9) << "gap " << c.gap;
  }
}

TEST(ActorTransform, AnglesAndOrigin) {
  scenebuilder::Scene scene;
  Ref<Actor> a = bodiless(scene, PhysicsMode::SIMPLE_PHYSICS);
  a->setAngle(90);  // radians without the flag
  EXPECT_DOUBLE_EQ(a->realAngle, 90 * Utils::DEG);
  a->setAngle(90, false);
  EXPECT_EQ(a->realAngle, 90);
  a->rotate(10, false);
  EXPECT_EQ(a->getAngleInDegrees(), 100);

  // An origin at the frame's centre moves nothing; elsewhere on an unturned
  // actor the real position moves with it while the box stays.
  Ref<Actor> b = bodiless(scene, PhysicsMode::MINIMAL_PHYSICS, 32, 32);
  b->setXY(100, 100);
  // Half the box is 16, so this origin gives no offset and realX is 100 + 16. Origin 0 gives an
  // offset of 0 - 16, and realX becomes 100 + 16 - 16 = 100.
  b->setOriginPoint(16, 16);
  EXPECT_EQ(b->getX(), 100);
  EXPECT_EQ(b->realX, 116);
  b->setOriginPoint(0, 0);
  EXPECT_EQ(b->getX(), 100);
  EXPECT_EQ(b->realX, 100);
  EXPECT_EQ(b->currOffset->x, -16);
}

TEST(ActorTransform, ForcesAndPropertiesWithAndWithoutABody) {
  scenebuilder::Scene scene;
  Ref<Actor> a = bodiless(scene, PhysicsMode::SIMPLE_PHYSICS);
  // The direction is first brought to length one, (0.6, 0.8). A push then adds a hundredth of the
  // force, while the impulse below adds all of it: 0.6 * 100 = 60.
  a->push(3, 4, 100);
  EXPECT_NEAR(a->xSpeed, 0.6, 1e-12);
  EXPECT_NEAR(a->ySpeed, 0.8, 1e-12);
  a->xSpeed = a->ySpeed = 0;
  a->applyImpulse(3, 4, 100);
  EXPECT_NEAR(a->xSpeed, 60, 1e-9);
  EXPECT_NEAR(a->ySpeed, 80, 1e-9);
  // A direction of length zero adds nothing; dividing by that length would turn the speed into
  // NaN.
  a->push(0, 0, 100);
  EXPECT_NEAR(a->xSpeed, 60, 1e-9);
  a->applyTorque(5);
  // Torque counts against the direction of rSpeed, hence the changed sign.
  EXPECT_EQ(a->rSpeed, -5);
  a->rSpeed = 0;
  a->disableRotation();
  a->applyTorque(5);
  EXPECT_EQ(a->rSpeed, 0);
  EXPECT_EQ(a->getFriction(), 0);
  EXPECT_EQ(a->getMass(), 0);
  // Without a body there is nowhere to keep a mass, so the call is accepted and has no effect.
  a->setMass(4);
  EXPECT_EQ(a->getMass(), 0);
  Ref<Actor> wide = bodiless(scene, PhysicsMode::SIMPLE_PHYSICS, 64, 10);
  EXPECT_DOUBLE_EQ(wide->getPhysicsWidth(), 6.4);

  // A static body still takes a velocity written into it.
  Ref<Actor> wall = scene.place(scene.type(5, 3, scene.sprite(10, 10), 0, scenebuilder::Scene::bodyDef(0)), 0, 0);
  wall->setXVelocity(3);
  EXPECT_EQ(wall->getXVelocity(), 3);
  wall->setFriction(0.3);
  EXPECT_DOUBLE_EQ(wall->getFriction(), 0.3);
}

TEST(ActorTransform, TweensStartFromTheCurrentValue) {
  scenebuilder::Scene scene;
  Ref<Actor> a = bodiless(scene, PhysicsMode::MINIMAL_PHYSICS);
  a->fadeTo(0.5, 0.0015);
  // Seconds become whole milliseconds by cutting, so 1.5 ms counts as 1.
  EXPECT_EQ(a->tweenProps->alpha->duration, 1);
  a->setXY(20, 30);
  a->moveBy(10, 0);
  // No update runs between the two calls, so both start at x = 20 and end at 30. The ends don't
  // add up to 40.
  a->moveBy(10, 0);  // restarts from the same start
  EXPECT_EQ(a->tweenProps->xy->endValue1, 30);
  EXPECT_EQ(a->tweenProps->xy->duration, 1000);
  a->growTo();
  EXPECT_EQ(a->tweenProps->realScaleXY->endValue1, 1);
  // Even with no duration the scale is read only after the tween manager has run once.
  a->growTo(2, 3, 0);
  com::tessary::utils::motion::TweenManager::update(10);
  EXPECT_EQ(a->realScaleX, 2);
  EXPECT_EQ(a->realScaleY, 3);
  // The move lasts 1000 ms and has had one update of 10, so it is cancelled while still under way.
  a->cancelTweens();
  EXPECT_FALSE(a->tweenProps->xy->active);
}

TEST(ActorTransform, OrderInsideTheDisplayParent) {
  scenebuilder::Scene scene;
  auto container = make<platform::display::Sprite>();
  std::vector<Ref<Actor>> five;
  for (int i = 0; i < 5; ++i) {
    five.push_back(bodiless(scene, PhysicsMode::MINIMAL_PHYSICS));
    container->addChild(five.back());
  }
  // Five children have places 0 to 4, so 1000 is held to 4 and -3 to 0. Moving past either end
  // leaves the actor where it is.
  five[1]->setZIndex(1000);
  EXPECT_EQ(container->getChildIndex(five[1].get()), 4);
  five[1]->setZIndex(-3);
  EXPECT_EQ(container->getChildIndex(five[1].get()), 0);
  five[1]->moveDown();
  EXPECT_EQ(container->getChildIndex(five[1].get()), 0);
  five[1]->moveToTop();
  five[1]->moveUp();
  EXPECT_EQ(container->getChildIndex(five[1].get()), 4);
  // Without a layer an actor reports none.
  EXPECT_EQ(five[0]->getLayerID(), -1);
  EXPECT_EQ(five[0]->getLayerName(), "");
  EXPECT_EQ(five[0]->getZIndex(), -1);
}

TEST(ActorTransform, FiltersAccumulateUntilCleared) {
  scenebuilder::Scene scene;
  Ref<Actor> a = scene.place(scene.type(5, 3, scene.sprite(10, 10)), 0, 0);
  auto f1 = make<platform::display::ColorMatrixFilter>(), f2 = make<platform::display::ColorMatrixFilter>();
  auto one = make<core::Array>(), two = make<core::Array>();
  one->push(core::Dynamic(f1));
  two->push(core::Dynamic(f2));
  a->setFilter(one.get());
  a->setFilter(two.get());
  // The checks below index into the list, so the test has to stop here if it is null or too short.
  ASSERT_TRUE(a->bitmapFilters);
  ASSERT_EQ(a->bitmapFilters->size(), 2u);
  EXPECT_EQ((*a->bitmapFilters)[0].asObject(), f1.get());
  EXPECT_EQ((*a->bitmapFilters)[1].asObject(), f2.get());
  EXPECT_EQ(one->size(), 1u);  // a new list each time
  a->clearFilters();
  // Clearing drops the list itself, so code that reads it must expect null and not an empty array.
  EXPECT_EQ(a->bitmapFilters, nullptr);
  a->setBlendMode(core::Dynamic(platform::display::BlendMode::Add));
  a->resetBlendMode();
  EXPECT_EQ(a->blendMode(), platform::display::BlendMode::Normal);
}

}  // namespace
