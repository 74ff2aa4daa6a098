// The actor's body and animations: rescaling the fixtures with the drawing
// scale, keeping or rebuilding them when an animation brings shapes, the
// mask lists of the simple modes, and the fixtures behaviours add.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "box2D/collision/shapes/B2CircleShape.h"
#include "box2D/collision/shapes/B2PolygonShape.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2BodyDef.h"
#include "box2D/dynamics/B2Fixture.h"
#include "core/ThrownString.h"
#include "engine/Engine.h"
#include "models/Actor.h"
#include "models/PhysicsMode.h"
#include "models/Region.h"
#include "models/collision/Mask.h"
#include "support/AllocationCounter.h"
#include "support/SceneBuilder.h"

namespace {

using box2D::collision::shapes::B2PolygonShape;
using box2D::common::math::B2Vec2;
using box2D::dynamics::B2Body;
using box2D::dynamics::B2Fixture;
using com::tessary::Engine;
using com::tessary::models::Actor;
using com::tessary::models::PhysicsMode;
using com::tessary::models::Region;
using core::Dynamic;
using core::make;
using core::Ref;
using scenebuilder::Anim;

std::vector<B2Vec2> vertices(const B2Body& b) {
  auto* poly = dynamic_cast<B2PolygonShape*>(b.getFixtureList()->getShape());
  return poly ? std::vector<B2Vec2>(poly->m_vertices.begin(), poly->m_vertices.begin() + poly->m_vertexCount)
              : std::vector<B2Vec2>{};
}

TEST(ActorBody, MirroringFlipsTheVerticesAboutTheCentreOfMassAndBack) {
  scenebuilder::Scene scene;
  // An off-centre box, so the mirror image differs from the original.
  Anim a;
  a.width = 40;
  a.height = 20;
  a.shapeX = 0;
  a.shapeWidth = 30;
  a.shapeHeight = 20;
  Ref<Actor> actor = scene.place(scene.type(5, 3, scene.sprite({a})), 100, 100);
  const std::vector<B2Vec2> before = vertices(*actor->body);
  const B2Vec2 c = actor->body->getLocalCenter();
  actor->realScaleX = -1;
  actor->updateBodyScale();
  const std::vector<B2Vec2> mirrored = vertices(*actor->body);
  ASSERT_EQ(mirrored.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    const B2Vec2& original = before[before.size() - 1 - i];  // the order is reversed
    EXPECT_NEAR(mirrored[i].x, 2 * c.x - original.x, 1e-12);
    EXPECT_NEAR(mirrored[i].y, original.y, 1e-12);
  }
  actor->realScaleX = 1;
  actor->updateBodyScale();
  const std::vector<B2Vec2> restored = vertices(*actor->body);
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_NEAR(restored[i].x, before[i].x, 1e-12);
    EXPECT_NEAR(restored[i].y, before[i].y, 1e-12);
  }
  // A zero scale or a static body is never rescaled.
  actor->realScaleX = 0;
  actor->updateBodyScale();
  EXPECT_EQ(actor->bodyScale->x, 1);
}

// A zero scale asked of the body itself (by name, past the drawing scale's
// own check) leaves the fixtures and the remembered scale as they were, so a
// later scale still rescales from a true size instead of dividing by zero.
TEST(ActorBody, AZeroScaleLeavesTheFixturesAsTheyWere) {
  scenebuilder::Scene scene;
  Ref<Actor> actor = scene.place(scene.type(5, 3, scene.sprite(40, 20)), 100, 100);
  const std::vector<B2Vec2> before = vertices(*actor->body);
  const B2Vec2 c = actor->body->getLocalCenter();
  for (auto [sx, sy] : {std::pair{0.0, 2.0}, std::pair{2.0, 0.0}, std::pair{0.0, 0.0}}) {
    SCOPED_TRACE(::testing::Message() << sx << " x " << sy);
    actor->scaleBody(sx, sy);
    EXPECT_EQ(actor->bodyScale->x, 1);
    EXPECT_EQ(actor->bodyScale->y, 1);
    const std::vector<B2Vec2> now = vertices(*actor->body);
    ASSERT_EQ(now.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
      EXPECT_EQ(now[i].x, before[i].x);
      EXPECT_EQ(now[i].y, before[i].y);
    }
  }
  actor->scaleBody(2, 3);
  const std::vector<B2Vec2> scaled = vertices(*actor->body);
  ASSERT_EQ(scaled.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_NEAR(scaled[i].x, c.x + 2 * (before[i].x - c.x), 1e-12);
    EXPECT_NEAR(scaled[i].y, c.y + 3 * (before[i].y - c.y), 1e-12);
  }
}

TEST(ActorBody, EqualSingleShapesKeepTheFixturesOthersRebuild) {
  scenebuilder::Scene scene;
  Anim idle, walk, wide, twice, again;
  walk.name = "walk";
  wide.name = "wide";
  wide.shapeWidth = 20;
  wide.shapeHeight = 32;
  twice.name = "twice";
  twice.twoShapes = true;
  again = twice;
  again.name = "again";
  Ref<Actor> actor = scene.place(scene.type(5, 3, scene.sprite({idle, walk, wide, twice, again})), 100, 100);
  // Held, so that a rebuilt fixture cannot take a freed one's address.
  Ref<B2Fixture> first(actor->body->getFixtureList());
  actor->contacts->set(77, Dynamic(1));  // a contact the switch must keep
  actor->setAnimation("walk");
  EXPECT_EQ(actor->body->getFixtureList(), first.get());
  EXPECT_TRUE(actor->contacts->exists(77));

  actor->setAnimation("twice");
  EXPECT_NE(actor->body->getFixtureList(), first.get());
  EXPECT_FALSE(actor->contacts->exists(77));
  Ref<B2Fixture> two(actor->body->getFixtureList());
  actor->switchAnimation("twice", true);  // forced: everything again
  EXPECT_NE(actor->body->getFixtureList(), two.get());
  // Two shapes equal to the current two are built again all the same.
  Ref<B2Fixture> forced(actor->body->getFixtureList());
  actor->setAnimation("again");
  EXPECT_NE(actor->body->getFixtureList(), forced.get());

  actor->setAnimation("wide");
  EXPECT_EQ(actor->cacheWidth, 32);
  actor->setAnimation("none such");
  EXPECT_EQ(actor->currAnimationName, "wide");
}

TEST(ActorBody, SwitchesOfAnimationAllocateNothingFromAnActorsFirstOn) {
  // Animations of equal shapes, so no switch rebuilds the fixtures; every
  // switch sets the actor's filters on the animation it shows, the first
  // one to each animation as well.
  scenebuilder::Scene scene;
  Anim idle, walk, run;
  idle.frames = walk.frames = 3;
  run.frames = 5;
  walk.name = "walk";
  run.name = "run";
  Ref<Actor> actor = scene.place(scene.type(5, 3, scene.sprite({idle, walk, run})), 100, 100);
  Ref<B2Fixture> fixture(actor->body->getFixtureList());
  const uint64_t before = testsupport::allocations();
  for (const char* name : {"walk", "run", "idle", "run", "walk"}) actor->setAnimation(name);
  EXPECT_EQ(testsupport::allocations() - before, 0u);
  EXPECT_EQ(actor->currAnimationName, "walk");
  EXPECT_EQ(actor->body->getFixtureList(), fixture.get());
}

TEST(ActorBody, AnActorStaysInItsRegionThroughARebuild) {
  scenebuilder::Scene scene;
  Anim idle, twice;
  twice.name = "twice";
  twice.twoShapes = true;
  Ref<Actor> actor = scene.place(scene.type(5, 3, scene.sprite({idle, twice})), 100, 100);
  Region* region = scene.engine().createBoxRegion(90, 90, 60, 60);
  int enters = 0, exits = 0;
  region->whenActorEntersListeners->push(Dynamic(core::Function::make([&](core::Args) { return ++enters, Dynamic(); })));
  region->whenActorExitsListeners->push(Dynamic(core::Function::make([&](core::Args) { return ++exits, Dynamic(); })));
  scene.step(2);
  ASSERT_EQ(enters, 1);
  ASSERT_TRUE(region->containsActor(actor.get()));
  actor->setAnimation("twice");
  scene.step(2);
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(exits, 0);
  EXPECT_TRUE(region->containsActor(actor.get()));
}

TEST(ActorBody, SimpleModeSwapsMaskListsMinimalModeNever) {
  for (int32_t mode : {PhysicsMode::SIMPLE_PHYSICS, PhysicsMode::MINIMAL_PHYSICS}) {
    scenebuilder::Scene scene;
    Anim idle, walk;
    walk.name = "walk";
    Ref<Actor> actor = scene.place(scene.type(5, 3, scene.sprite({idle, walk}), mode), 100, 100);
    com::tessary::models::collision::Mask* shown = actor->get_shape();
    actor->setAnimation("walk");
    if (mode == PhysicsMode::SIMPLE_PHYSICS) {
      EXPECT_NE(actor->get_shape(), shown);
      EXPECT_EQ(actor->get_shape(), actor->shapeMap->get("walk").as<com::tessary::models::collision::Mask>());
      EXPECT_EQ(actor->HITBOX.get(), actor->get_shape());
    } else {
      EXPECT_EQ(actor->get_shape(), shown);
    }
  }
}

TEST(ActorBody, FixturesAddedByBehaviours) {
  scenebuilder::Scene scene;
  auto def = scenebuilder::Scene::bodyDef();
  def->mass = 10;
  def->friction = 0.5;
  def->bounciness = 0.3;
  Ref<Actor> actor = scene.place(scene.type(5, 3, scene.sprite(40, 40), 0, def), 0, 0);
  actor->addRectangularShape(0, 0, 40, 40);
  B2Fixture* f = actor->getLastCreatedFixture();
  ASSERT_TRUE(f);
  EXPECT_EQ(f->m_density, 1);
  EXPECT_EQ(f->m_friction, 0.5);
  EXPECT_EQ(f->m_restitution, 0.3);
  EXPECT_EQ(f->getUserData(), actor.get());
  auto* added = dynamic_cast<B2PolygonShape*>(f->getShape());
  Ref<B2PolygonShape> box = Actor::createBox(40, 40);
  for (int i = 0; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(added->m_vertices[i].x, box->m_vertices[i].x);
    EXPECT_DOUBLE_EQ(added->m_vertices[i].y, box->m_vertices[i].y);
  }
  // An odd width keeps the floored half on the left.
  Ref<Actor> odd = scene.place(scene.type(6, 3, scene.sprite(15, 10), 0), 0, 0);
  odd->addRectangularShape(0, 0, 15, 10);
  auto* narrow = dynamic_cast<B2PolygonShape*>(odd->getLastCreatedFixture()->getShape());
  EXPECT_DOUBLE_EQ(narrow->m_vertices[0].x, -0.7);
  EXPECT_DOUBLE_EQ(narrow->m_vertices[1].x, 0.8);

  // Polygons under two vertices throw before any fixture is made.
  auto list = make<core::Array>();
  actor->addVertex(list.get(), 0, 0);
  const int before = actor->body->m_fixtureCount;
  EXPECT_THROW(actor->addPolygonalShape(list.get()), core::ThrownString);
  EXPECT_EQ(actor->body->m_fixtureCount, before);

  // Without a body nothing is added and nothing is answered.
  Actor::Args simple;
  simple.physicsMode = PhysicsMode::SIMPLE_PHYSICS;
  Ref<Actor> bodyless = scene.actor(simple);
  bodyless->addCircularShape(0, 0, 5);
  EXPECT_EQ(bodyless->getLastCreatedFixture(), nullptr);
  EXPECT_EQ(bodyless->createFixture(Actor::createBox(4, 4)), nullptr);
}

}  // namespace
