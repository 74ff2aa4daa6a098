// The probes and records of the simple collision mode: probes that leave
// the actor where it was, the first hit and the no-duplicate rule, sides
// from positions or motion, responses, the store's pair rule and keys, the
// placement helpers, and actors out of play.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/Engine.h"
#include "models/Actor.h"
#include "models/PhysicsMode.h"
#include "models/Region.h"
#include "models/actor/Collision.h"
#include "models/actor/Group.h"
#include "models/collision/Hitbox.h"
#include "models/collision/Masklist.h"
#include "support/SceneBuilder.h"

namespace {

using com::tessary::Engine;
using com::tessary::models::Actor;
using com::tessary::models::PhysicsMode;
using com::tessary::models::Region;
using com::tessary::models::actor::Collision;
using core::Dynamic;
using core::make;
using core::Ref;

class SimpleCollision : public ::testing::Test {
 protected:
  scenebuilder::Scene scene{{.physics = false, .collide = {{3, 4}, {3, 1}}}};
  // A 16 x 16 actor of the group with its box's corner at (x, y).
  Ref<Actor> at(double x, double y, int32_t group = 4) {
    return scene.place(scene.type(100 + count_++, group, scene.sprite(16, 16), 0), x, y);
  }
  int count_ = 0;
};

TEST_F(SimpleCollision, ProbesLeaveTheActorWhereItWas) {
  Ref<Actor> mover = at(0, 0, 3), a = at(40, 0), b = at(44, 0);
  const double rx = mover->realX, cx = mover->colX;
  EXPECT_EQ(mover->collide(4, 48, 8), a.get());  // the first in the group's order
  EXPECT_EQ(mover->colMask, a->_mask);
  EXPECT_EQ(mover->realX, rx);
  EXPECT_EQ(mover->colX, cx);
  EXPECT_EQ(mover->collide(4, 300, 300), nullptr);
  EXPECT_EQ(mover->colMask, a->_mask);  // a miss leaves it

  auto list = make<core::Array>();
  mover->collideInto(4, 48, 8, list.get());
  mover->collideInto(4, 48, 8, list.get());
  EXPECT_EQ(list->size(), 2u);  // each actor once
  EXPECT_EQ(mover->collideTypes({-2}, 48, 8), nullptr);

  // A removed actor is out of play, though its group still lists it.
  scene.engine().removeActor(a.get());
  EXPECT_EQ(mover->collide(4, 48, 8), b.get());
}

// The sides of a record as text: this actor's, then the other's.
std::string sides(const Collision& c) {
  std::string s;
  auto add = [&](bool on, const char* name) {
    if (on) s += (s.empty() ? "" : " ") + std::string(name);
  };
  add(c.thisFromLeft, "thisLeft");
  add(c.thisFromRight, "thisRight");
  add(c.thisFromTop, "thisTop");
  add(c.thisFromBottom, "thisBottom");
  add(c.otherFromLeft, "otherLeft");
  add(c.otherFromRight, "otherRight");
  add(c.otherFromTop, "otherTop");
  add(c.otherFromBottom, "otherBottom");
  return s.empty() ? "none" : s;
}

// The other actor is hit on the side facing this one; boxes at the same x or
// y give neither a side, and so does a motion that is not a number against
// the tile grid, whose sides come from the motion.
TEST_F(SimpleCollision, TheOtherActorIsHitOnTheSideFacingThisOne) {
  Ref<Actor> mover = at(100, 100, 3);
  Ref<Actor> tiles = scene.tiles(32, 32, {});
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double x, y;  // the other's box corner; NaN takes the tile grid
    double dx, dy;
    const char* want;
  };
  const Case cases[] = {
      {100, 100, 1, 0, "none"},
      {90, 100, -1, 0, "thisLeft otherRight"},
      {110, 100, 1, 0, "thisRight otherLeft"},
      {100, 100, 0, 1, "none"},
      {100, 90, 0, -1, "thisTop otherBottom"},
      {100, 110, 0, 1, "thisBottom otherTop"},
      {nan, nan, -1, 0, "thisLeft otherRight"},
      {nan, nan, 0, 1, "thisBottom otherTop"},
      {nan, nan, nan, 0, "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << " moving " << c.dx << "," << c.dy);
    Ref<Actor> other = std::isnan(c.x) ? tiles : at(c.x, c.y);
    auto record = Collision::get();
    mover->colMask = other->_mask;
    mover->fillCollisionInfo(record.get(), other.get(), c.dx, c.dy);
    EXPECT_EQ(sides(*record), c.want);
  }
}

TEST_F(SimpleCollision, RecordsResponsesAndTheStore) {
  Ref<Actor> mover = at(0, 0, 3), other = at(0, 0);
  auto record = Collision::get();
  mover->colMask = other->_mask;
  mover->fillCollisionInfo(record.get(), other.get(), 1, 0);
  EXPECT_TRUE(record->solidCollision);

  Collision::addResponse(Dynamic(scene.engine().groups->get(3)), Dynamic(scene.engine().groups->get(4)), "sensor");
  mover->fillCollisionInfo(record.get(), other.get(), 1, 0);
  EXPECT_FALSE(record->solidCollision);
  EXPECT_TRUE(record->thisCollidedWithSensor);
  Collision::addResponse(Dynamic(scene.engine().groups->get(3)), Dynamic(scene.engine().groups->get(4)), "wall");
  other->_mask->solid = false;
  mover->fillCollisionInfo(record.get(), other.get(), 1, 0);
  EXPECT_TRUE(record->solidCollision);
  Collision::resetStatics();

  // The store keys records from 0; collisionsCount is the highest key + 1.
  mover->collidedList->push(Dynamic(other));
  mover->listChecked = 0;
  mover->getAllCollisionInfo(1, 0);
  EXPECT_EQ(mover->collisionsCount, 1);
  ASSERT_TRUE(mover->simpleCollisions->exists(0));
  auto* stored = mover->simpleCollisions->get(0).as<Collision>();
  ASSERT_TRUE(stored->linkedCollision);
  EXPECT_EQ(stored->linkedCollision->thisActor, other);  // the mirror in the other's store
  EXPECT_EQ(other->collisionsCount, 1);
  // The same pair found again replaces the record under the same key.
  mover->collidedList->clear();
  mover->collidedList->push(Dynamic(other));
  mover->listChecked = 0;
  mover->getAllCollisionInfo(1, 0);
  EXPECT_EQ(mover->collisionsCount, 1);

  // Disposal drops the records marked for removal and leaves the count at
  // the highest key kept + 1, not at the number of records.
  Ref<Actor> lone = at(200, 200, 3);
  for (int32_t key = 0; key < 3; ++key) {
    Ref<Collision> r = Collision::get();
    r->remove = key != 1;
    lone->simpleCollisions->set(key, Dynamic(r));
  }
  lone->collisionsCount = 3;
  lone->disposeRemovedCollisionInfo();
  EXPECT_EQ(lone->collisionsCount, 2);
  EXPECT_FALSE(lone->simpleCollisions->exists(0));
  EXPECT_TRUE(lone->simpleCollisions->exists(1));
  EXPECT_FALSE(lone->simpleCollisions->exists(2));
}

TEST_F(SimpleCollision, TileContactsKeepOneRecordPerAxis) {
  Ref<Actor> tiles = scene.tiles(32, 32, {{0, 1}, {1, 1}, {2, 0}});
  Ref<Actor> mover = at(40, 16, 3);
  // One move right into the wall cell (2, 0) and down onto the floor.
  mover->xSpeed = 100;
  mover->ySpeed = 100;
  scene.step(1);
  int horizontal = 0, vertical = 0;
  for (auto& entry : *mover->simpleCollisions)
    if (auto* c = entry.second.as<Collision>(); c && !c->remove) {
      horizontal += c->thisFromRight;
      vertical += c->thisFromBottom;
      EXPECT_TRUE(c->thisCollidedWithTile);
      EXPECT_FALSE(c->otherCollidedWithTile);
    }
  EXPECT_EQ(horizontal, 1);
  EXPECT_EQ(vertical, 1);
  (void)tiles;
}

TEST_F(SimpleCollision, PlacementHelpers) {
  Ref<Actor> a = at(0, 0, 3);
  auto list = make<com::tessary::models::collision::Masklist>(
      std::vector<Ref<com::tessary::models::collision::Mask>>{make<com::tessary::models::collision::Hitbox>(10, 10, 2, 0)},
      a.get());
  a->set_shape(list.get());
  list->lastCheckedMask = list->masks()[0].as<com::tessary::models::collision::Mask>();
  EXPECT_EQ(a->adjustByWidth(true), 4);
  EXPECT_EQ(a->adjustByWidth(false), 6);
  a->set_shape(a->HITBOX.get());
  EXPECT_EQ(a->adjustByWidth(true), 8);

  const double x = a->realX;
  a->moveActorTowards(a->realX, a->realY, 5);
  EXPECT_EQ(a->realX, x);
  a->moveActorTowards(a->realX + 10, a->realY, -5);
  EXPECT_EQ(a->realX, x - 5);
}

// A component of a move that is not finite is not made, with or without the
// probes, and the finite one still is: the actor never lands at an infinite
// or undefined place, from which no probe would find it again.
TEST_F(SimpleCollision, AMoveComponentThatIsNotFiniteIsNotMade) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  Ref<Actor> mover = at(100, 100, 3);
  at(300, 300);  // something to probe against
  struct Case {
    double dx, dy;
    double movedX, movedY;
  };
  const Case cases[] = {{nan, 3, 0, 3}, {inf, 0, 0, 0}, {-inf, nan, 0, 0}, {2, inf, 2, 0}, {-2, -inf, -2, 0}};
  for (bool noCollision : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.dx << "," << c.dy << (noCollision ? " without probes" : ""));
      const double x = mover->realX, y = mover->realY, colX = mover->colX, colY = mover->colY;
      mover->moveActorBy(c.dx, c.dy, noCollision);
      EXPECT_EQ(mover->realX, x + c.movedX);
      EXPECT_EQ(mover->realY, y + c.movedY);
      EXPECT_EQ(mover->colX, colX + c.movedX);
      EXPECT_EQ(mover->colY, colY + c.movedY);
    }
  // A speed that is not a number moves nothing on its axis in a step.
  const double x = mover->realX, y = mover->realY;
  mover->xSpeed = nan;
  mover->ySpeed = 10;
  scene.step(1);
  EXPECT_EQ(mover->realX, x);
  EXPECT_EQ(mover->realY, y + 1);
}

TEST_F(SimpleCollision, ProbingRegionsStoresNoRecord) {
  Ref<Actor> a = at(0, 0, 3);
  Region* region = scene.engine().createBoxRegion(0, 0, 50, 50);
  a->collideInto(-2, a->realX, a->realY, a->collidedList.get());
  ASSERT_EQ(a->collidedList->size(), 1u);
  EXPECT_EQ(a->getAllCollisionInfo(1, 0), nullptr);
  EXPECT_EQ(a->collisionsCount, 0);
  EXPECT_TRUE(region->containsActor(a.get()));
  EXPECT_EQ(region->collisionsCount, 0);
}

TEST_F(SimpleCollision, ARemovedActorIsNoLongerReportedByItsPartner) {
  Ref<Actor> mover = at(0, 0, 3), rest = at(20, 0);
  int reported = 0;
  rest->collisionListeners->push(Dynamic(core::Function::make([&](core::Args) { return ++reported, Dynamic(); })));
  ++rest->collisionListenerCount;
  mover->xSpeed = 100;  // runs into the resting one
  scene.step(2);
  ASSERT_GT(rest->collisionsCount, 0);
  // While the two touch, the partner hears of it in every step.
  reported = 0;
  scene.step(3);
  ASSERT_EQ(reported, 3);
  scene.engine().removeActor(mover.get());
  scene.step(1);
  reported = 0;
  scene.step(5);
  EXPECT_EQ(reported, 0);
}

TEST_F(SimpleCollision, PartedRecordsGoBackToThePoolUnlessKept) {
  Ref<Actor> mover = at(0, 0, 3), rest = at(20, 0);
  mover->xSpeed = 100;
  scene.step(2);
  ASSERT_EQ(mover->collisionsCount, 1);
  ASSERT_EQ(rest->collisionsCount, 1);
  Ref<Collision> record = mover->simpleCollisions->get(0).asRef<Collision>();
  Ref<Collision> mirror = rest->simpleCollisions->get(0).asRef<Collision>();
  ASSERT_TRUE(record && mirror);
  Collision* recordSeen = record.get();
  Collision* mirrorSeen = mirror.get();
  record = mirror = nullptr;

  // Parted, the pair is dropped from both stores; held by nothing, both
  // records are pooled, cleared, instead of freed.
  const size_t pooled = Collision::recycledCollisions->size();
  mover->xSpeed = -100;
  scene.step(2);
  EXPECT_EQ(mover->collisionsCount, 0);
  EXPECT_EQ(rest->collisionsCount, 0);
  auto& pool = Collision::recycledCollisions->items();
  ASSERT_EQ(pool.size(), pooled + 2);
  for (size_t i = pooled; i < pool.size(); ++i) {
    auto* c = pool[i].as<Collision>();
    ASSERT_TRUE(c == recordSeen || c == mirrorSeen);
    EXPECT_FALSE(c->thisActor || c->otherActor || c->linkedCollision || c->remove);
  }

  // A record a listener keeps stays as it was handed out and out of the pool.
  Ref<Collision> kept;
  mover->collisionListeners->push(Dynamic(core::Function::make([&](core::Args a) {
    kept = a[0].asRef<Collision>();
    return Dynamic();
  })));
  ++mover->collisionListenerCount;
  mover->xSpeed = 100;
  scene.step(3);
  ASSERT_TRUE(kept);
  mover->xSpeed = -100;
  scene.step(2);
  EXPECT_EQ(mover->collisionsCount, 0);
  EXPECT_EQ(kept->thisActor, mover);
  EXPECT_EQ(kept->otherActor, rest);
  for (const Dynamic& d : Collision::recycledCollisions->items()) EXPECT_NE(d.as<Collision>(), kept.get());
}

}  // namespace
