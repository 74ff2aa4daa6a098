// Collision records made from physics contacts: points and side flags from
// the contact's own manifold, kind flags, refreshed points, the listener
// walk and what a listener may do during it, and the "sensor" response.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "box2D/collision/shapes/B2CircleShape.h"
#include "box2D/collision/shapes/B2PolygonShape.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2BodyDef.h"
#include "box2D/dynamics/B2Fixture.h"
#include "core/ThrownString.h"
#include "core/Trace.h"
#include "engine/Engine.h"
#include "models/Actor.h"
#include "models/actor/Collision.h"
#include "models/actor/CollisionPoint.h"
#include "models/actor/Group.h"
#include "support/SceneBuilder.h"
#include "ActorListeners.h"

namespace {

using com::tessary::Engine;
using com::tessary::models::Actor;
using com::tessary::models::actor::Collision;
using com::tessary::models::actor::CollisionPoint;
using core::Dynamic;
using core::make;
using core::Ref;

using actortest::fn;

using actortest::onCollision;

// A 20 x 20 box resting on a static 200 x 20 floor under gravity.
struct Resting {
  scenebuilder::Scene scene{{.gravityY = 10, .collide = {{3, 4}}}};
  Ref<Actor> floor =
      scene.place(scene.type(5, 3, scene.sprite(200, 20), 0, scenebuilder::Scene::bodyDef(0)), 100, 200);
  Ref<Actor> box = scene.place(scene.type(7, 4, scene.sprite(20, 20)), 150, 175);
};

TEST(ActorContact, ARestingBoxGetsBottomSidesPointsAndOnePointFewerWhenItTilts) {
  Resting r;
  std::vector<Ref<Collision>> seen;
  onCollision(*r.box, [&](Collision& c) { seen.emplace_back(&c); });
  r.scene.step(60);
  ASSERT_FALSE(seen.empty());
  Collision& c = *seen.back();
  EXPECT_EQ(&c, seen.front().get());  // one record for the life of the contact
  EXPECT_TRUE(c.thisFromBottom);
  EXPECT_TRUE(c.otherFromTop);
  EXPECT_FALSE(c.thisFromLeft || c.thisFromRight || c.thisFromTop);
  EXPECT_FALSE(c.otherFromBottom || c.otherFromLeft || c.otherFromRight);
  EXPECT_TRUE(c.thisCollidedWithActor);
  EXPECT_FALSE(c.thisCollidedWithSensor);
  ASSERT_EQ(c.points->size(), 2u);
  auto* p = (*c.points)[0].as<CollisionPoint>();
  EXPECT_NEAR(std::abs(p->normalY), 1, 1e-9);

  // Lifted clear: the contact ends and its points go back to the pool.
  const size_t pooled = CollisionPoint::freedCollisionPoints->size();
  r.box->setY(0);
  r.box->setYVelocity(0);
  r.scene.step(2);
  EXPECT_EQ(r.box->collisionsCount, 0);
  EXPECT_EQ(CollisionPoint::freedCollisionPoints->size(), pooled + 2);
  EXPECT_TRUE(c.points->empty());  // a record a script keeps stays readable
  EXPECT_EQ(c.otherActor, r.floor);

  // Put back to rest, then tilted onto one corner: the same record keeps one
  // point, frees the other, and keeps the side flags of its first step.
  r.box->setY(175);
  r.box->setYVelocity(0);
  r.scene.step(60);
  Collision& again = *seen.back();
  ASSERT_NE(&again, &c);
  ASSERT_EQ(again.points->size(), 2u);
  const size_t beforeTilt = CollisionPoint::freedCollisionPoints->size();
  r.box->setAngle(0.2);
  r.box->setAngularVelocity(0);
  r.scene.step(1);
  EXPECT_EQ(seen.back().get(), &again);
  EXPECT_EQ(again.points->size(), 1u);
  EXPECT_EQ(CollisionPoint::freedCollisionPoints->size(), beforeTilt + 1);
  EXPECT_TRUE(again.thisFromBottom);
}

// A record that nothing kept goes back to the records' pool when its contact
// ends, and the next contact takes it, reset as a new record.
TEST(ActorContact, ARecordNothingKeptServesTheNextContactResetAsNew) {
  Resting r;
  struct Seen {
    Collision* record = nullptr;
    int32_t groupA = -1;
    size_t points = 0;
    bool fromBottom = false;
  };
  std::vector<Seen> contacts(1);
  onCollision(*r.box, [&](Collision& c) {
    Seen& s = contacts.back();
    if (s.record) return;
    s = {&c, c.groupA, c.points->size(), c.thisFromBottom};
    c.groupA = 77;  // a listener may change any field
  });
  r.scene.step(60);
  const size_t pooled = Collision::recycledCollisions->size();
  r.box->setY(0);
  r.box->setYVelocity(0);
  r.scene.step(2);
  EXPECT_EQ(Collision::recycledCollisions->size(), pooled + 1);

  contacts.emplace_back();
  r.box->setY(175);
  r.box->setYVelocity(0);
  r.scene.step(60);
  EXPECT_EQ(Collision::recycledCollisions->size(), pooled);
  ASSERT_NE(contacts[0].record, nullptr);
  EXPECT_EQ(contacts[1].record, contacts[0].record);
  // The same contact seen through a new record and a reused one.
  EXPECT_EQ(contacts[0].groupA, 0);
  EXPECT_EQ(contacts[1].groupA, 0);
  EXPECT_GT(contacts[0].points, 0u);
  EXPECT_EQ(contacts[1].points, contacts[0].points);
  EXPECT_TRUE(contacts[0].fromBottom);
  EXPECT_TRUE(contacts[1].fromBottom);
}

TEST(ActorContact, AStraightDownNormalGivesOnlyBottomAndTopWhicheverFixtureIsA) {
  // The box made before or after its floor: the contact's first fixture is
  // the box's in one order, the floor's in the other.
  std::set<bool> boxWasA;
  for (bool boxFirst : {false, true}) {
    scenebuilder::Scene scene({.gravityY = 10, .collide = {{3, 4}}});
    auto floorType = scene.type(5, 3, scene.sprite(200, 20), 0, scenebuilder::Scene::bodyDef(0));
    auto boxType = scene.type(7, 4, scene.sprite(20, 20));
    Ref<Actor> box = boxFirst ? scene.place(boxType, 150, 175) : nullptr;
    Ref<Actor> floor = scene.place(floorType, 100, 200);
    if (!box) box = scene.place(boxType, 150, 175);
    std::vector<Ref<Collision>> mine, theirs;
    onCollision(*box, [&](Collision& c) { mine.emplace_back(&c); });
    onCollision(*floor, [&](Collision& c) { theirs.emplace_back(&c); });
    scene.step(60);
    ASSERT_FALSE(mine.empty() || theirs.empty()) << boxFirst;
    const Collision& c = *mine.back();
    const Collision& f = *theirs.back();
    boxWasA.insert(c.actorA == box);
    const std::vector<bool> boxSides = {c.thisFromTop,  c.thisFromLeft,  c.thisFromBottom,  c.thisFromRight,
                                        c.otherFromTop, c.otherFromLeft, c.otherFromBottom, c.otherFromRight};
    const std::vector<bool> floorSides = {f.thisFromTop,     f.thisFromLeft,  f.thisFromBottom,
                                          f.thisFromRight,   f.otherFromTop,  f.otherFromLeft,
                                          f.otherFromBottom, f.otherFromRight};
    EXPECT_EQ(boxSides, (std::vector<bool>{false, false, true, false, true, false, false, false}))
        << boxFirst;
    EXPECT_EQ(floorSides, (std::vector<bool>{true, false, false, false, false, false, true, false}))
        << boxFirst;

    // Pushed into the floor's left end, the same contact now has a level
    // normal; the sides stay those of the record's first step.
    box->setXY(85, 205);
    box->setXVelocity(0);
    box->setYVelocity(0);
    scene.step(1);
    ASSERT_EQ(mine.back().get(), &c) << boxFirst;
    ASSERT_FALSE(c.points->empty()) << boxFirst;
    EXPECT_NEAR(std::abs((*c.points)[0].as<CollisionPoint>()->normalX), 1, 1e-9) << boxFirst;
    EXPECT_TRUE(c.thisFromBottom && !c.thisFromLeft && !c.thisFromRight) << boxFirst;
  }
  EXPECT_EQ(boxWasA, (std::set<bool>{false, true})) << "both orders of the fixtures were met";
}

TEST(ActorContact, ACircleAtTheSceneEdgeKeepsItsPointOnTheAxis) {
  scenebuilder::Scene scene({.gravityY = 10, .collide = {{3, 4}}});
  Ref<Actor> floor =
      scene.place(scene.type(5, 3, scene.sprite(200, 20), 0, scenebuilder::Scene::bodyDef(0)), -100, 200);
  Actor::Args args;
  args.groupID = 4;
  args.shape = Dynamic(make<box2D::collision::shapes::B2CircleShape>(1.0));  // centred on x = 0
  Ref<Actor> ball = scene.actor(args);
  ball->body->setPosition(box2D::common::math::B2Vec2(0, 18));
  std::vector<Ref<Collision>> seen;
  onCollision(*ball, [&](Collision& c) { seen.emplace_back(&c); });
  scene.step(60);
  ASSERT_FALSE(seen.empty());
  Collision& c = *seen.back();
  ASSERT_EQ(c.points->size(), 1u);
  EXPECT_NEAR((*c.points)[0].as<CollisionPoint>()->x, 0, 1e-9);
  EXPECT_TRUE(c.thisFromBottom);
}

TEST(ActorContact, ASensorsRecordHasKindFlagsButNoPointsOrSides) {
  scenebuilder::Scene scene({.collide = {{3, 4}}});
  scenebuilder::Anim sensor;
  sensor.sensor = true;
  Ref<Actor> ghost = scene.place(scene.type(5, 3, scene.sprite({sensor}), 0, scenebuilder::Scene::bodyDef(2)), 100, 100);
  Ref<Actor> wall = scene.place(scene.type(7, 4, scene.sprite(40, 40), 0, scenebuilder::Scene::bodyDef(0)), 110, 110);
  std::vector<Ref<Collision>> mine, theirs;
  onCollision(*ghost, [&](Collision& c) { mine.emplace_back(&c); });
  onCollision(*wall, [&](Collision& c) { theirs.emplace_back(&c); });
  scene.step(3);
  ASSERT_FALSE(mine.empty());
  ASSERT_FALSE(theirs.empty());
  for (Collision* c : {mine.back().get(), theirs.back().get()}) {
    EXPECT_TRUE(c->points->empty());
    EXPECT_FALSE(c->thisFromBottom || c->thisFromTop || c->thisFromLeft || c->thisFromRight);
    EXPECT_TRUE(c->thisCollidedWithActor);
  }
  EXPECT_TRUE(mine.back()->otherCollidedWithSensor);
  EXPECT_TRUE(theirs.back()->thisCollidedWithSensor);
}

TEST(ActorContact, ListenersThatThrowOrAreNullAreTracedAndOthersStillRun) {
  Resting r;
  std::vector<std::vector<std::string>> traces;
  core::setTraceSink([&](const std::string& t, const core::TracePos& p) {
    traces.push_back({t, p.file, std::to_string(p.line), p.className, p.method});
  });
  int after = 0;
  r.box->collisionListeners->push(Dynamic(fn([](core::Args) { throw core::ThrownString("ouch"); })));
  r.box->collisionListeners->push(Dynamic());
  r.box->collisionListeners->push(Dynamic(fn([&](core::Args) { ++after; })));
  ++r.box->collisionListenerCount;
  r.scene.step(60);
  core::setTraceSink({});
  ASSERT_GT(after, 0);
  // Text, file, line, class and method of each trace.
  ASSERT_GE(traces.size(), 2u);
  EXPECT_EQ(traces[0],
            (std::vector<std::string>{"ouch", "Engine", "4233", "com.tessary.Engine", "invokeListeners2"}));
  EXPECT_EQ(traces[1], (std::vector<std::string>{"Null Function Pointer", "Engine", "4233", "com.tessary.Engine",
                                                 "invokeListeners2"}));
}

TEST(ActorContact, AnActorThatHandlesNoCollisionsHandsNothingOut) {
  Resting r;
  int calls = 0;
  onCollision(*r.box, [&](Collision&) { ++calls; });
  r.floor->handlesCollisions = false;
  r.scene.step(60);
  EXPECT_EQ(calls, 0);
  EXPECT_GT(r.box->collisionsCount, 0);  // the record stays
}

TEST(ActorContact, ListenersThatChangeTheTablesEndTheWalkCleanly) {
  for (const std::string what : {"animation", "remove other", "destroy self"}) {
    scenebuilder::Scene scene({.gravityY = 10, .collide = {{3, 4}}});
    scenebuilder::Anim idle, two;
    two.name = "two";
    two.twoShapes = true;
    Ref<Actor> floor =
        scene.place(scene.type(5, 3, scene.sprite(200, 20), 0, scenebuilder::Scene::bodyDef(0)), 100, 200);
    Ref<Actor> other =
        scene.place(scene.type(6, 3, scene.sprite(200, 20), 0, scenebuilder::Scene::bodyDef(0)), 100, 100);
    Ref<Actor> box = scene.place(scene.type(7, 4, scene.sprite({idle, two})), 150, 175);
    std::vector<Collision*> visited;
    bool touched = false;
    onCollision(*box, [&](Collision& c) {
      touched = true;
      for (Collision* v : visited) EXPECT_NE(v, &c) << what;
      visited.push_back(&c);
      if (what == "animation") box->switchAnimation("two", true);
      if (what == "remove other") scene.engine().removeActor(c.otherActor.get());
      if (what == "destroy self") box->destroy();
    });
    // A record is visited at most once in each step's walk.
    for (int i = 0; i < 60; ++i) {
      visited.clear();
      EXPECT_NO_THROW(scene.step()) << what;
    }
    EXPECT_TRUE(touched) << what;
    (void)other;
    (void)floor;
  }
}

TEST(ActorContact, ASensorResponseLetsTwoGroupsPassThroughEachOther) {
  scenebuilder::Scene scene({.gravityY = 10, .collide = {{4, 7}, {4, 4}}});
  auto faller = scene.type(5, 4, scene.sprite(20, 20));
  auto floorType = scene.type(6, 7, scene.sprite(200, 20), 0, scenebuilder::Scene::bodyDef(0));
  Collision::addResponse(Dynamic(faller), Dynamic(scene.engine().groups->get(7)), "sensor");
  Ref<Actor> floor = scene.place(floorType, 0, 200);
  Ref<Actor> box = scene.place(faller, 50, 160);
  int touches = 0;
  onCollision(*box, [&](Collision&) { ++touches; });
  scene.step(150);
  EXPECT_GT(box->getY(), 240);         // fell through
  EXPECT_GT(touches, 0);               // and the contact still reported
  EXPECT_EQ(box->collisionsCount, 0);  // until it ended
  // Group 4 against group 4 stays solid.
  Ref<Actor> shelf = scene.place(scene.type(8, 4, scene.sprite(200, 20), 0, scenebuilder::Scene::bodyDef(0)), 300, 200);
  Ref<Actor> other = scene.place(faller, 350, 160);
  scene.step(100);
  EXPECT_LT(other->getY(), 185);
  (void)floor;
  (void)shelf;
}

}  // namespace
