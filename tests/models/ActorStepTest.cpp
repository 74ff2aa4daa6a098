// Actors stepped by the engine: falling onto terrain, records once per pair,
// regions entered and left once, the mouse and position listeners, and the
// simple mode's motion against masks and tiles.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "box2D/collision/shapes/B2EdgeShape.h"
#include "box2D/collision/shapes/B2PolygonShape.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2BodyDef.h"
#include "core/Trace.h"
#include "engine/Engine.h"
#include "input/Input.h"
#include "models/Actor.h"
#include "models/PhysicsMode.h"
#include "models/Region.h"
#include "models/Terrain.h"
#include "models/actor/Collision.h"
#include "models/actor/CollisionPoint.h"
#include "support/AllocationCounter.h"
#include "support/SceneBuilder.h"
#include "ActorListeners.h"

namespace {

using box2D::common::math::B2Vec2;
using com::tessary::Engine;
using com::tessary::Input;
using com::tessary::models::Actor;
using com::tessary::models::PhysicsMode;
using com::tessary::models::Region;
using com::tessary::models::actor::Collision;
using com::tessary::models::actor::CollisionPoint;
using core::Dynamic;
using core::make;
using core::Ref;

using actortest::fn;

using actortest::onCollision;

// An engine listener for the pair of keys (types, or groups + 1000000).
void onPair(Engine& e, int32_t k1, int32_t k2, std::function<void(Collision&)> f) {
  // Listeners sit two maps deep, first key then second key. The outer entry is made only when
  // absent, so a second pair with the same first key keeps the pairs filed before it.
  if (!e.collisionListeners->exists(k1)) e.collisionListeners->set(k1, Dynamic(make<core::IntMap>()));
  auto list = make<core::Array>();
  list->push(Dynamic(fn([f](core::Args args) {
    if (auto* c = args[0].as<Collision>()) f(*c);
  })));
  // Setting replaces the list: a second call for the same pair in the same order drops the earlier
  // listener.
  e.collisionListeners->get(k1).as<core::IntMap>()->set(k2, Dynamic(list));
}

TEST(ActorStep, AnActorFallsOntoTerrainAndStands) {
  scenebuilder::Scene scene({.gravityY = 10, .collide = {{3, 1}}});
  scene.engine().createBoxTerrainRegion(0, 300, 640, 40);
  // place takes the top left corner, so half the size is subtracted to centre the 32 pixel box on
  // (320, 100).
  Ref<Actor> box = scene.place(scene.type(5, 3, scene.sprite(32, 32)), 320 - 16, 100 - 16);
  int touching = 0, records = 0;
  // step is declared outside the loop because the listener reads it to note when the first touch
  // happened.
  int firstTouch = -1, step = 0;
  onCollision(*box, [&](Collision& c) {
    ++records;
    if (firstTouch < 0) firstTouch = step;
    EXPECT_TRUE(c.thisFromBottom);
    // A floor made as a terrain region reports as terrain and as tile at once, but not as an
    // actor.
    EXPECT_TRUE(c.thisCollidedWithTerrain);
    EXPECT_TRUE(c.thisCollidedWithTile);
    EXPECT_FALSE(c.thisCollidedWithActor);
  });
  for (step = 0; step < 300; ++step) {
    const int before = records;
    scene.step();
    // Counts the steps with exactly one record. If the first touch comes in step 60, steps 60 to
    // 299 must each give one, which is 240, or 300 - 60; a missed or doubled record lowers the
    // sum.
    if (firstTouch >= 0) touching += records - before == 1;
  }
  // The floor's top is at 300 and the box is 32 high, so it stands at 268, without having drifted
  // from x 304.
  EXPECT_EQ(box->getY(), 268);
  EXPECT_EQ(box->getX(), 304);
  EXPECT_LT(std::abs(box->getYVelocity()), 0.01);
  ASSERT_GE(firstTouch, 0);
  EXPECT_EQ(touching, 300 - firstTouch);
}

TEST(ActorStep, EachPairReachesTheTypeAndGroupListenersOncePerStep) {
  // 7 rests on 5 under gravity; made, and so updated, in either order.
  for (bool restingFirst : {false, true}) {
    SCOPED_TRACE(restingFirst ? "the resting actor made first" : "the floor made first");
    scenebuilder::Scene scene({.gravityY = 10, .collide = {{3, 4}}});
    auto floorType = scene.type(5, 3, scene.sprite(32, 32), 0, scenebuilder::Scene::bodyDef(0));
    auto restingType = scene.type(7, 4, scene.sprite(32, 32), 0, scenebuilder::Scene::bodyDef(2));
    // b stays null when the floor goes first and is then made after it, so both orders of creation
    // run through the same checks.
    Ref<Actor> b = restingFirst ? scene.place(restingType, 100, 100) : nullptr;
    Ref<Actor> a = scene.place(floorType, 100, 132);
    if (!b) b = scene.place(restingType, 100, 100);
    int own5 = 0, own7 = 0, t57 = 0, t75 = 0, g34 = 0;
    // Each type record handed out in the step, with its link at that moment.
    std::vector<std::pair<Collision*, Collision*>> typeRecords;
    onCollision(*a, [&](Collision&) { ++own5; });
    onCollision(*b, [&](Collision&) { ++own7; });
    // Both directions of the type pair are registered, so each contact is handed out twice, and
    // each listener must see its own first key as thisActor.
    onPair(scene.engine(), 5, 7, [&](Collision& c) {
      ++t57;
      EXPECT_EQ(c.thisActor->typeID, 5);
      typeRecords.emplace_back(&c, c.linkedCollision.get());
    });
    onPair(scene.engine(), 7, 5, [&](Collision& c) {
      ++t75;
      EXPECT_EQ(c.thisActor->typeID, 7);
      typeRecords.emplace_back(&c, c.linkedCollision.get());
    });
    // The group pair is registered in one direction only, so it must run once a step, whichever
    // actor is updated first.
    onPair(scene.engine(), 1000003, 1000004, [&](Collision&) { ++g34; });
    for (int i = 0; i < 100; ++i) {
      // Emptied before each step, so the two entries compared below belong to the same step. The
      // stored pointers are only compared, never followed.
      typeRecords.clear();
      scene.step();
      // The second is the mirror, linked to the record handed out first.
      ASSERT_EQ(typeRecords.size(), 2u) << "step " << i;
      EXPECT_NE(typeRecords[1].first, typeRecords[0].first) << "step " << i;
      EXPECT_EQ(typeRecords[1].second, typeRecords[0].first) << "step " << i;
    }
    // The actors touch from the moment they are placed, so even the first of the 100 steps has to
    // give a record.
    EXPECT_EQ(own5, 100);
    EXPECT_EQ(own7, 100);
    EXPECT_EQ(t57, 100);
    EXPECT_EQ(t75, 100);
    EXPECT_EQ(g34, 100);
  }
}

TEST(ActorStep, RegionsReportEnteringAndLeavingOnce) {
  for (bool physics : {true, false}) {
    scenebuilder::Scene scene({.physics = physics, .collide = {{3, 4}}});
    scenebuilder::Anim twoFixtures;
    // Two shapes on one actor cross the region's border separately; the region still has to report
    // one entry and one exit for the actor.
    twoFixtures.twoShapes = true;
    Ref<Actor> mover = scene.place(scene.type(5, 3, scene.sprite({twoFixtures}), 0, scenebuilder::Scene::bodyDef(1)),
                                   100, 30);
    Region* region = scene.engine().createBoxRegion(200, 0, 100, 100);
    std::vector<std::string> events;
    region->whenActorEntersListeners->push(Dynamic(fn([&](core::Args) { events.push_back("enter"); })));
    region->whenActorExitsListeners->push(Dynamic(fn([&](core::Args) { events.push_back("exit"); })));
    int inside = 0;
    // 0.5 or 1 pixel a step, across the region and 50 pixels beyond.
    const double speed = physics ? 0.5 : 1.0;
    // At half a pixel a step, 500 steps move the actor 250 pixels, from 100 to 350. At one pixel,
    // 300 steps take it to 400. Both end past the region's right edge at 300.
    const int steps = physics ? 500 : 300;
    for (int i = 0; i < steps; ++i) {
      // The velocity is written again before each step, so nothing that happens inside the region
      // can slow the crossing.
      mover->setXVelocity(speed * 10);
      scene.step();
      inside += scene.engine().isInRegion(mover.get(), region);
    }
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "exit"})) << "physics " << physics;
    // The region is 100 wide, so at one pixel a step the actor is inside for about 100 steps or
    // more; 50 leaves room for the steps at its edges.
    EXPECT_GT(inside, 50);
  }
}

TEST(ActorStep, AnActorRemovedOrRecycledInsideARegionLeavesItOnce) {
  for (bool physics : {true, false})
    for (bool recycle : {true, false}) {
      scenebuilder::Scene scene({.physics = physics, .collide = {{3, 4}}});
      Ref<Actor> a = scene.place(scene.type(5, 3, scene.sprite(20, 20), 0, scenebuilder::Scene::bodyDef(1)), 10, 10);
      Region* region = scene.engine().createBoxRegion(0, 0, 100, 100);
      int exits = 0;
      region->whenActorExitsListeners->push(Dynamic(fn([&](core::Args) { ++exits; })));
      a->moveActorBy(1, 0, false);  // enters by moving, physics off
      scene.step(3);
      // The entry has to be established first, since an actor that was never inside would have
      // nothing to leave.
      ASSERT_TRUE(region->containsActor(a.get())) << physics << recycle;
      if (recycle)
        scene.engine().recycleActor(a.get());
      else
        scene.engine().removeActor(a.get());
      // Extra steps after the removal give a late end of contact the chance to report a second
      // exit, which the count of 1 rules out.
      scene.step(3);
      EXPECT_EQ(exits, 1) << "physics " << physics << ", recycle " << recycle;
    }
}

TEST(ActorStep, MouseStatesAndPositionListeners) {
  scenebuilder::Scene scene;
  Actor::Args args;
  args.physicsMode = PhysicsMode::SIMPLE_PHYSICS;
  Ref<Actor> a = scene.actor(args);
  // Size and origin are set by hand: with the origin at (16, 16) and the position (100, 50), the
  // box runs from (100, 50) to (132, 82).
  a->cacheWidth = a->cacheHeight = 32;
  a->currOrigin->setTo(16, 16);
  a->setXY(100, 50);
  std::vector<int> states;
  a->mouseOverListeners->push(Dynamic(fn([&](core::Args v) { states.push_back(v[0].toInt()); })));
  struct Frame {
    double x, y;
    bool pressed, down, released;
  };
  // Enter, hover, press, hold, release, leave, then a silent step.
  for (Frame f : {Frame{110, 60, false, false, false}, Frame{110, 60, false, false, false},
                  Frame{110, 60, true, true, false}, Frame{110, 60, false, true, false},
                  Frame{110, 60, false, false, true}, Frame{300, 300, false, false, false},
                  Frame{300, 300, false, false, false}}) {
    // The input fields are static, so writing them stands in for real mouse events and the values
    // last until they are written again.
    Input::mouseX = f.x, Input::mouseY = f.y;
    Input::mousePressed = f.pressed, Input::mouseDown = f.down, Input::mouseReleased = f.released;
    // The actor is updated directly, without an engine step, so each frame's values reach it
    // exactly once.
    a->innerUpdate(10, false);
  }
  // Seven frames give five calls: 1 on entering, nothing while hovering, 3 on the press, 4 while
  // held, 5 on the release, -1 on leaving, and nothing once outside.
  EXPECT_EQ(states, (std::vector<int>{1, 3, 4, 5, -1}));
  EXPECT_EQ(a->mouseState, 0);
  // A press in the step of entry gives 1, then 3.
  states.clear();
  // The mouse was left at (300, 300), so this one update sees both an entry and a press and has to
  // report them in that order.
  Input::mouseX = 110, Input::mouseY = 60, Input::mousePressed = true, Input::mouseDown = true;
  a->innerUpdate(10, false);
  EXPECT_EQ(states, (std::vector<int>{1, 3}));
  // The box (100, 50) to (132, 82) holds (100, 50) but not (132, 50).
  Input::mousePressed = Input::mouseDown = false;
  Input::mouseX = 100, Input::mouseY = 50;
  EXPECT_TRUE(a->isMouseOver());
  Input::mouseX = 132;
  EXPECT_FALSE(a->isMouseOver());
  // Under zoom 2 a HUD actor that does not zoom has its box halved.
  a->isHUD = true;
  // Halving turns the box (100, 50) to (132, 82) into (50, 25) to (66, 41), so (60, 30) is now
  // inside and the old corner (100, 50) is outside.
  scene.engine().zoomMultiplier = 2;
  scene.engine().isHUDZoomable = false;
  Input::mouseX = 60, Input::mouseY = 30;
  EXPECT_TRUE(a->isMouseOver());
  Input::mouseX = 100, Input::mouseY = 50;
  EXPECT_FALSE(a->isMouseOver());
  a->isHUD = false;
  scene.engine().zoomMultiplier = 1;
  // Static input outlives the scene, so it is put back for the tests that follow.
  Input::mouseX = Input::mouseY = 0;

  // Position listeners run on every call, the group's before the type's.
  std::vector<std::string> seen;
  // The flag reports a change, not a state: the first call says entered, the second no longer does
  // although the actor has not moved.
  a->positionListeners->push(Dynamic(fn([&](core::Args v) {
    seen.push_back(std::string("own ") + (v[0].toBool() ? "entered" : "-"));
  })));
  ++a->positionListenerCount;
  auto group = make<core::Array>(), type = make<core::Array>();
  group->push(Dynamic(fn([&](core::Args) { seen.push_back("group"); })));
  type->push(Dynamic(fn([&](core::Args) { seen.push_back("type"); })));
  // Groups and types share one map; the offset keeps a group's number from meeting a type's.
  scene.engine().typeGroupPositionListeners->set(a->groupID + Actor::GROUP_OFFSET, Dynamic(group));
  scene.engine().typeGroupPositionListeners->set(a->typeID, Dynamic(type));
  a->checkScreenState();
  a->checkScreenState();
  EXPECT_EQ(seen, (std::vector<std::string>{"own entered", "group", "type", "own -", "group", "type"}));
}

TEST(ActorStep, MinimalActorsRunNoUpdatedListeners) {
  scenebuilder::Scene scene;
  Actor::Args args;
  args.physicsMode = PhysicsMode::MINIMAL_PHYSICS;
  Ref<Actor> a = scene.actor(args);
  int updates = 0;
  a->whenUpdatedListeners->push(Dynamic(fn([&](core::Args) { ++updates; })));
  // Both update paths are called, since a listener run from either one would break the rule for
  // this mode.
  a->innerUpdate(10, false);
  a->update(10);
  EXPECT_EQ(updates, 0);
  EXPECT_FALSE(a->handlesCollisions);
}

TEST(ActorStep, AWarmStepWithListenersAllocatesNothing) {
  // Boxes resting on a terrain floor inside a region, simple-mode actors
  // pressing on a tile floor; every actor listens on its own list, the type
  // pairs and the group pairs, and runs an updated listener.
  scenebuilder::Scene scene({.gravityY = 10, .collide = {{3, 1}, {3, 3}, {4, 1}}});
  Engine& e = scene.engine();
  e.createBoxTerrainRegion(0, 300, 300, 40);
  scene.tiles(32, 32, {{12, 10}, {13, 10}, {14, 10}, {15, 10}});
  auto box = scene.sprite(16, 16);
  auto dropped = scene.type(5, 3, box);
  auto presser = scene.type(7, 4, box, PhysicsMode::SIMPLE_PHYSICS);
  std::vector<Ref<Actor>> actors;
  // Boxes 16 wide stand 17 apart, so neighbours start with a one pixel gap. Even ones start on the
  // floor, 284 + 16 = 300, and odd ones fall the last 16 pixels.
  for (int i = 0; i < 6; ++i) actors.push_back(scene.place(dropped, 40 + i * 17, 284 - (i % 2) * 16));
  // The tiles in row 10 have their top at 320 and span x 384 to 512. The pressers start with their
  // lower edge at 316 and drop onto them.
  for (int i = 0; i < 3; ++i) actors.push_back(scene.place(presser, 400 + i * 20, 300));
  int calls = 0;
  // One function is shared by all the lists, so the listeners themselves create nothing during the
  // measured steps.
  auto count = fn([&](core::Args) { ++calls; });
  for (auto& a : actors) {
    a->collisionListeners->push(Dynamic(count));
    ++a->collisionListenerCount;
    a->whenUpdatedListeners->push(Dynamic(count));
  }
  for (auto [k1, k2] : {std::pair{5, 5}, {7, 7}, {5, -1}, {1000003, 1000003}, {1000004, 1000001}}) {
    if (!e.collisionListeners->exists(k1)) e.collisionListeners->set(k1, Dynamic(make<core::IntMap>()));
    auto list = make<core::Array>();
    list->push(Dynamic(count));
    e.collisionListeners->get(k1).as<core::IntMap>()->set(k2, Dynamic(list));
  }
  Region* region = e.createBoxRegion(0, 200, 300, 100);
  region->whenActorEntersListeners->push(Dynamic(count));
  // The long run lets the boxes land and lets lists and pools grow to their working size, so that
  // growth is not counted below.
  scene.step(300);
  ASSERT_TRUE(region->containsActor(actors[0].get()));
  // Index 6 is the first simple-mode actor, after the six boxes. It must be in contact, or the
  // measured steps would skip the tile path.
  ASSERT_GT(actors[6]->collisionsCount, 0);

  scene.step(2);
  // Reset after the warm-up, so calls covers just the 20 steps being measured.
  calls = 0;
  const uint64_t before = testsupport::allocations();
  scene.step(20);
  EXPECT_EQ(testsupport::allocations() - before, 0u);
  // Nine actors over 20 steps give 180 updated calls at one a step, so a larger number shows that
  // collision listeners ran as well.
  EXPECT_GT(calls, 20 * 9);  // the listeners did run
}

TEST(ActorStep, SimpleMotionAgainstMasksAndTiles) {
  scenebuilder::Scene scene({.physics = false, .gravityY = 0, .collide = {{3, 1}, {3, 4}}});
  // Speeds: 10 moves a pixel a step; gravity 10 adds 0.1 a step.
  Ref<Actor> runner = scene.place(scene.type(5, 3, scene.sprite(16, 16), 0), 100, 100);
  runner->xSpeed = 10;
  scene.step();
  EXPECT_EQ(runner->getX(), 101);
  scene.engine().gravityY = 10;
  runner->xSpeed = 0;
  // The speed is read before the step and compared as a difference, so the check does not depend
  // on what the earlier step left behind.
  const double before = runner->ySpeed;
  runner->ignoreGravity = false;
  scene.step();
  EXPECT_NEAR(runner->ySpeed - before, 0.1, 1e-12);
  // Gravity goes back to zero so that the falls below keep the speed they are given.
  scene.engine().gravityY = 0;

  // A fall onto a tile lands on the cell's edge with no vertical speed.
  scene.tiles(32, 32, {{3, 10}, {4, 10}, {5, 10}});
  Ref<Actor> faller = scene.place(scene.type(6, 3, scene.sprite(16, 16), 0), 100, 300);
  // Speed 100 is 10 pixels a step. The lower edge starts at 316 and would reach 326 in the first
  // step, past the tile's top at 320, so the actor is set to 320 - 16 = 304.
  faller->ySpeed = 100;
  scene.step(10);
  EXPECT_EQ(faller->getY(), 320 - 16);
  EXPECT_EQ(faller->ySpeed, 0);

  // A run into a solid actor snaps against it and keeps the vertical move.
  Ref<Actor> wall = scene.place(scene.type(7, 4, scene.sprite(16, 64), 0), 200, 0);
  Ref<Actor> bumper = scene.place(scene.type(8, 3, scene.sprite(16, 16), 0), 170, 20);
  // Speed 200 is 20 pixels a step: the right edge would go from 186 to 206, through the wall at
  // 200. It stops at 200 - 16 = 184, while y still moves from 20 to 21.
  bumper->xSpeed = 200;
  bumper->ySpeed = 10;
  scene.step();
  EXPECT_EQ(bumper->getX(), 184);
  EXPECT_EQ(bumper->xSpeed, 0);
  EXPECT_EQ(bumper->getY(), 21);
  (void)wall;

  // A zero move leaves the box even after the position was written.
  const double colX = bumper->colX;
  // realX is written directly, bypassing any move, so the collision box now lags behind the
  // position. A move of zero does not bring it up to date.
  bumper->realX += 5;
  bumper->moveActorBy(0, 0, false);
  EXPECT_EQ(bumper->colX, colX);
}

TEST(ActorStep, AFreeMoveWithoutPhysicsEntersARegionOnce) {
  scenebuilder::Scene scene({.physics = false, .collide = {{3, 4}}});
  Ref<Actor> a = scene.place(scene.type(5, 3, scene.sprite(16, 16), 0), 0, 0);
  Region* region = scene.engine().createBoxRegion(200, 0, 100, 100);
  int enters = 0;
  region->whenActorEntersListeners->push(Dynamic(fn([&](core::Args) { ++enters; })));
  // The jump ends at x 250, between the region's edges at 200 and 300, so the place where the move
  // ends is enough to enter.
  a->moveActorBy(250, 0, false);  // one jump, nothing in the way
  // The steps after the jump must not report the entry again for an actor that just stays inside.
  scene.step(2);
  EXPECT_EQ(enters, 1);
  EXPECT_TRUE(region->containsActor(a.get()));
  // A move without collision enters nothing.
  Ref<Actor> b = scene.place(scene.type(6, 3, scene.sprite(16, 16), 0), 0, 0);
  // The third argument turns collision off for this move, and region entry goes with it, although
  // the actor ends at the same place as the first one.
  b->moveActorBy(250, 0, true);
  scene.step(2);
  EXPECT_FALSE(region->containsActor(b.get()));
}

TEST(ActorStep, TheGameUsesGroundChainsAndRegionsMadeOverCreatures) {
  scenebuilder::Scene scene({.gravityY = 10, .collide = {{3, 1}, {3, 4}}});
  // The ground: a group-1 actor whose body is a chain of edges.
  auto edges = make<core::Array>();
  // Body coordinates are a tenth of a pixel position, so y 30 is 300 on screen and the chain runs
  // from x 0 to 600.
  const B2Vec2 points[4] = {B2Vec2(0, 30), B2Vec2(20, 30), B2Vec2(40, 30), B2Vec2(60, 30)};
  for (int i = 0; i < 3; ++i) edges->push(Dynamic(make<box2D::collision::shapes::B2EdgeShape>(points[i], points[i + 1])));
  Actor::Args ground;
  // Group 1 makes the ground report as tile to the creature, although it is an actor and not a
  // terrain region.
  ground.groupID = 1;
  ground.isStationary = true;
  ground.shape = Dynamic(edges);
  scene.actor(ground);
  Ref<Actor> creature = scene.place(scene.type(5, 3, scene.sprite(14, 20)), 100, 260);
  std::vector<int> perStep;
  int records = 0;
  onCollision(*creature, [&](Collision& c) {
    ++records;
    EXPECT_TRUE(c.thisFromBottom);
    EXPECT_TRUE(c.thisCollidedWithTile);
    ASSERT_FALSE(c.points->empty());
    // The sign of the normal depends on which side of the pair the record is seen from, so only
    // its vertical direction is checked.
    EXPECT_NEAR(std::abs(c.points->get(0).as<CollisionPoint>()->normalY), 1, 1e-6);
  });
  for (int i = 0; i < 100; ++i) {
    const int before = records;
    scene.step();
    perStep.push_back(records - before);
  }
  // By the last step the creature is at rest on the chain and must still get one record, not one
  // for each edge.
  EXPECT_EQ(perStep.back(), 1);
  EXPECT_EQ(creature->getY(), 280);
  // A box region made over the resting creature holds it two steps later.
  Region* region = scene.engine().createBoxRegion(90, 250, 40, 40);
  // The creature lies still at y 280, within the region's 250 to 290, so the entry has to come
  // from the region being made and not from any movement.
  scene.step(2);
  EXPECT_TRUE(scene.engine().isInRegion(creature.get(), region));
}

}  // namespace
