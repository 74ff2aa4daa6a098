// Making actors: the physics mode, the body or mask each kind of argument
// gives, the animations every actor holds, regions and terrain, and the text
// form.
#include <gtest/gtest.h>

#include "box2D/collision/shapes/B2CircleShape.h"
#include "box2D/collision/shapes/B2EdgeShape.h"
#include "box2D/collision/shapes/B2PolygonShape.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2Fixture.h"
#include "engine/Engine.h"
#include "models/Actor.h"
#include "models/GameModel.h"
#include "models/PhysicsMode.h"
#include "models/Region.h"
#include "models/Terrain.h"
#include "models/actor/Animation.h"
#include "models/collision/Hitbox.h"
#include "support/SceneBuilder.h"

namespace {

using box2D::collision::shapes::B2EdgeShape;
using box2D::collision::shapes::B2PolygonShape;
using box2D::common::math::B2Vec2;
using box2D::dynamics::B2Body;
using box2D::dynamics::B2Fixture;
using com::tessary::Engine;
using com::tessary::models::Actor;
using com::tessary::models::GameModel;
using com::tessary::models::PhysicsMode;
using com::tessary::models::Region;
using com::tessary::models::Terrain;
using core::Dynamic;
using core::make;
using core::Ref;

// Walks the body's linked list of fixtures. A null body counts as 0, so callers need not check
// first.
int fixtures(const B2Body* b) {
  int n = 0;
  for (const B2Fixture* f = b ? b->getFixtureList() : nullptr; f; f = f->getNext()) ++n;
  return n;
}

// Only a request for mode 0 depends on the setting: with physics off it becomes 1. Requests for 1
// or 2 come back unchanged. Each case builds its own scene because the setting belongs to the
// scene.
TEST(ActorConstruction, PhysicsModeFollowsTheGameSetting) {
  struct Case {
    bool physics;
    int32_t requested, expected;
  };
  for (Case c : {Case{true, 0, 0}, Case{false, 0, 1}, Case{false, 2, 2}, Case{true, 1, 1}}) {
    scenebuilder::Scene scene({.physics = c.physics, .collide = {}});
    Actor::Args a;
    a.physicsMode = c.requested;
    Ref<Actor> actor = scene.actor(a);
    EXPECT_EQ(actor->physicsMode, c.expected) << "physics " << c.physics << ", mode " << c.requested;
  }
}

TEST(ActorConstruction, ShapesAndDefinitionsGiveTheirBodies) {
  scenebuilder::Scene scene;
  // No shape and no definition: a 32 by 32 box around the body's origin.
  Ref<Actor> box = scene.actor({});
  ASSERT_TRUE(box->body);
  EXPECT_EQ(box->body->getType(), B2Body::b2_dynamicBody);
  ASSERT_EQ(fixtures(box->body.get()), 1);
  auto* poly = dynamic_cast<B2PolygonShape*>(box->body->getFixtureList()->getShape());
  ASSERT_TRUE(poly);
  // Vertex 2 is the corner where both coordinates are positive. At ten pixels to a unit, 32 pixels
  // are 3.2 units, and half of that on each side of the origin is 1.6.
  EXPECT_DOUBLE_EQ(poly->m_vertices[2].x, 1.6);
  EXPECT_DOUBLE_EQ(poly->m_vertices[2].y, 1.6);
  EXPECT_EQ(box->body->getFixtureList()->groupID, GameModel::INHERIT_GROUP_ID);

  // Four edges, stationary: a static body with one group-1 fixture each.
  auto edges = make<core::Array>();
  const B2Vec2 corners[4] = {B2Vec2(0, 0), B2Vec2(4, 0), B2Vec2(4, 4), B2Vec2(0, 4)};
  // The modulo closes the loop: the fourth edge runs from (0, 4) back to (0, 0).
  for (int i = 0; i < 4; ++i) edges->push(Dynamic(make<B2EdgeShape>(corners[i], corners[(i + 1) % 4])));
  Actor::Args a;
  a.isStationary = true;
  a.shape = Dynamic(edges);
  Ref<Actor> ground = scene.actor(a);
  ASSERT_TRUE(ground->body);
  EXPECT_EQ(ground->body->getType(), B2Body::b2_staticBody);
  ASSERT_EQ(fixtures(ground->body.get()), 4);
  for (const B2Fixture* f = ground->body->getFixtureList(); f; f = f->getNext()) EXPECT_EQ(f->groupID, 1);

  // Every actor holds the shared blank animation and shows none until told.
  EXPECT_TRUE(box->animationMap->exists("recyclingDefault"));
  EXPECT_EQ(box->currAnimationName, "");
  EXPECT_EQ(box->typeID, -1);

  // A type's definition gives the body its type and mass.
  auto def = scenebuilder::Scene::bodyDef(B2Body::b2_kinematicBody);
  def->mass = 3;
  Ref<Actor> typed = scene.place(scene.type(5, 3, scene.sprite(20, 10), 0, def), 100, 50);
  ASSERT_TRUE(typed->body);
  EXPECT_EQ(typed->body->getType(), B2Body::b2_kinematicBody);
  // In Box2D, shapes give a kinematic body no mass, so the 3 has to come from the definition.
  EXPECT_EQ(typed->getMass(), 3);
  // Unlike the untyped box above, an actor placed from a type with a sprite already shows an
  // animation, and its cached width is that animation's 20 pixels.
  EXPECT_EQ(typed->currAnimationName, "idle");
  EXPECT_EQ(typed->cacheWidth, 20);
  EXPECT_EQ(typed->getX(), 100);
  EXPECT_EQ(typed->getY(), 50);
}

// The same factory gives a sensor body when the scene has physics and a bare hitbox when it has
// none. Each half has its own block, so the first scene is gone before the second is built with
// the other setting.
TEST(ActorConstruction, RegionsAreNonRotatingSensorsOrNonSolidHitboxes) {
  {
    scenebuilder::Scene scene;
    // asBox takes half extents: 2 by 1 means a box of 4 by 2 units, which the region reports as 40
    // by 20 pixels.
    Ref<Region> r = Region::create(&scene.engine(), 50, 50, {B2PolygonShape::asBox(2, 1)});
    ASSERT_TRUE(r->body);
    EXPECT_TRUE(r->body->isFixedRotation());
    for (const B2Fixture* f = r->body->getFixtureList(); f; f = f->getNext()) EXPECT_TRUE(f->isSensor());
    EXPECT_EQ(r->regionWidth, 40);
    EXPECT_EQ(r->regionHeight, 20);
    EXPECT_EQ(r->groupID, GameModel::REGIONS_GROUP_ID);
    EXPECT_EQ(r->name(), "Region");
    // The region was made directly through create, so the test destroys it while the scene and its
    // engine still exist.
    r->destroy();
  }
  {
    scenebuilder::Scene scene({.physics = false, .collide = {}});
    // The list of shapes is empty here, so the size comes from the rectangle. The hitbox cuts
    // fractions off while the region rounds them: a height of 19.6 gives 19 for the hitbox and 20
    // for the region, and a width of 40.4 gives 40 for both.
    Ref<Region> r = Region::create(&scene.engine(), 50, 50, {}, platform::geom::Rectangle(0, 0, 40.4, 19.6));
    EXPECT_FALSE(r->body);
    auto* hitbox = dynamic_cast<com::tessary::models::collision::Hitbox*>(r->HITBOX.get());
    ASSERT_TRUE(hitbox);
    EXPECT_FALSE(hitbox->solid);
    EXPECT_EQ(hitbox->groupID, GameModel::REGIONS_GROUP_ID);
    EXPECT_EQ(hitbox->_width, 40);
    EXPECT_EQ(hitbox->_height, 19);
    EXPECT_EQ(r->regionWidth, 40);
    EXPECT_EQ(r->regionHeight, 20);
    EXPECT_EQ(r->get_shape(), r->HITBOX.get());
    EXPECT_EQ(r->getX(), 50);  // without physics the position is the corner
    r->destroy();
  }
}

TEST(ActorConstruction, RegionAndTerrainSizesFromTheirShapes) {
  scenebuilder::Scene scene;
  // Two pieces spanning 3.26 by 2.0 units; a circle of radius 1.23.
  Ref<Region> pieces = Region::create(&scene.engine(), 0, 0,
                                      {B2PolygonShape::asOrientedBox(1, 1, B2Vec2(0, 0), 0),
                                       B2PolygonShape::asOrientedBox(0.63, 0.5, B2Vec2(1.63, 0), 0)});
  // The pieces reach from -1 to 1.63 + 0.63 = 2.26, a span of 3.26 units or 32.6 pixels, which
  // rounds to 33.
  EXPECT_EQ(pieces->getWidth(), 33);
  EXPECT_EQ(pieces->getHeight(), 20);
  Ref<Region> round = Region::create(&scene.engine(), 0, 0, {make<box2D::collision::shapes::B2CircleShape>(1.23)});
  // A circle's width is not rounded: twice 1.23 is 2.46 units, or 24.6 pixels.
  EXPECT_DOUBLE_EQ(round->getWidth(), 24.6);

  // Pieces whose boxes (with the polygons' skin) span 4.04 by 1.62 units.
  Ref<Terrain> ground = Terrain::create(&scene.engine(), 0, 0,
                                        {B2PolygonShape::asOrientedBox(1, 0.8, B2Vec2(0, 0), 0),
                                         B2PolygonShape::asOrientedBox(1.01, 0.8, B2Vec2(2.01, 0), 0)},
                                        1);
  // The outlines run from -1 to 3.02, and the skin adds 0.01 at each end, making 4.04 units. That
  // is 40.4 pixels, rounded to 40; the height of 16.2 becomes 16.
  EXPECT_EQ(ground->getWidth(), 40);
  EXPECT_EQ(ground->getHeight(), 16);
  // The first piece carries the base's fixture only.
  EXPECT_EQ(fixtures(ground->body.get()), 2);
  EXPECT_EQ(ground->body->getType(), B2Body::b2_staticBody);
  for (const B2Fixture* f = ground->body->getFixtureList(); f; f = f->getNext()) EXPECT_FALSE(f->isSensor());
  for (Ref<Actor> a : {Ref<Actor>(pieces), Ref<Actor>(round), Ref<Actor>(ground)}) a->destroy();
}

TEST(ActorConstruction, TextForms) {
  scenebuilder::Scene scene;
  Actor::Args a;
  a.ID = 3;
  Ref<Actor> actor = scene.actor(a);
  actor->setName("Hero");
  EXPECT_EQ(actor->toString(), "[Actor 3,Hero]");
  // An empty name selects the other form, which drops the brackets and keeps only the ID.
  actor->setName("");
  EXPECT_EQ(actor->toString(), "Unknown Actor 3");
}

}  // namespace
