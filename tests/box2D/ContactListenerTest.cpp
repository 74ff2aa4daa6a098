// The contact listener with stand-in actors: keys, registration, regions, collision
// records and the sensor response hook.
#include <gtest/gtest.h>

#include "box2D/dynamics/B2ContactManager.h"
#include "box2D/dynamics/contacts/B2Contact.h"
#include "core/Array.h"
#include "WorldSupport.h"

namespace box2d_test {
namespace {

using box2D::dynamics::contacts::B2Contact;

// Two boxes of owners a and b that touch (overlap slightly) without gravity.
struct Pair {
  Scene s{0.0};
  TestOwner a{1};
  TestOwner b{2};
  B2Body* bodyA;
  B2Body* bodyB;
  // The boxes have half-width 0.5, so they meet at a distance of 1. The default gap of -0.01 puts
  // the second at 0.99, an overlap of 0.01.
  Pair(double gap = -0.01) {
    bodyA = s.body(0, 0, B2Body::b2_dynamicBody, &a);
    s.box(bodyA, 0.5, 0.5, 1.0, &a);
    bodyB = s.body(1.0 + gap, 0, B2Body::b2_dynamicBody, &b);
    s.box(bodyB, 0.5, 0.5, 1.0, &b);
  }
  // The scene holds a single pair, so the head of the world's list is that pair's contact, or null
  // before a step has made it.
  B2Contact* contact() const { return s.world->getContactList(); }
};

TEST(ContactListener, KeysCountUpAndARetouchGetsANewKey) {
  Pair p;
  // The counter is static and carries on from earlier tests, so expectations are relative to its
  // present value.
  const int32_t first = B2ContactListener::KEY_LOCK;
  p.s.steps(1);
  B2Contact* c = p.contact();
  ASSERT_TRUE(c && c->isTouching());
  EXPECT_EQ(c->key, first);
  EXPECT_EQ(B2ContactListener::KEY_LOCK, first + 1);
  EXPECT_EQ(p.a.contactCount, 1);
  EXPECT_EQ(p.b.contactCount, 1);
  EXPECT_TRUE(p.a.contacts->exists(first));

  // Separate (boxes still overlap fat) then touch again.
  p.bodyB->setPosition(B2Vec2(1.1, 0));
  p.s.steps(1);
  // The contact object survives the separation because the fat boxes still overlap, which is why c
  // may be used again below.
  EXPECT_FALSE(c->isTouching());
  EXPECT_EQ(p.a.contactCount, 0);
  p.bodyB->setPosition(B2Vec2(0.99, 0));
  p.s.steps(1);
  EXPECT_TRUE(c->isTouching());
  // The key belongs to one spell of touching, not to the contact object: the same c now has the
  // next number.
  EXPECT_EQ(c->key, first + 1);
  EXPECT_EQ(p.a.contactCount, 1);
}

TEST(ContactListener, KeyCounterWrapsPastItsLargestValue) {
  // The counter is shared by all worlds, so its value is put back at the end of the test.
  const int32_t saved = B2ContactListener::KEY_LOCK;
  B2ContactListener::KEY_LOCK = 2147483647;
  Pair p;
  p.s.steps(1);
  EXPECT_EQ(p.contact()->key, 2147483647);
  // The largest key is handed out first and the counter then wraps to the smallest int32. Signed
  // overflow is undefined in C++, so this must not rest on a bare signed increment.
  EXPECT_EQ(B2ContactListener::KEY_LOCK, -2147483647 - 1);
  B2ContactListener::KEY_LOCK = saved;
}

TEST(ContactListener, EndingANeverTouchedContactKeepsTheLiveEntryUnderItsStaleKey) {
  Scene s(0.0);
  TestOwner player(1), groundOwner(2), crate(3);
  B2Body* pb = s.body(0, 0, B2Body::b2_dynamicBody, &player);
  s.box(pb, 0.5, 0.5, 1.0, &player);
  // The ground's top face lies at 0.49 and the player's lower face at 0.5, so they touch by 0.01.
  B2Body* gb = s.body(0, 0.99, B2Body::b2_staticBody, &groundOwner);
  s.box(gb, 5, 0.5, 0.0, &groundOwner);
  const int32_t saved = B2ContactListener::KEY_LOCK;
  // Starting from 0 gives the live contact the very key that an untouched contact may also carry.
  B2ContactListener::KEY_LOCK = 0;
  s.steps(1);
  ASSERT_TRUE(player.contacts->exists(0));  // standing on the ground under key 0
  // A crate whose fat box overlaps the player's and the ground's but touches neither:
  // its contacts never begin and keep the key they were made with, 0 for a new
  // contact and its previous life's for one taken from the pool; here the live 0.
  B2Body* cb = s.body(1.05, -0.2, B2Body::b2_dynamicBody, &crate);
  // The crate starts 0.05 to the right of the player and its lower face at 0.3 stays 0.19 above
  // the ground.
  s.box(cb, 0.5, 0.5, 1.0, &crate);
  s.steps(1);
  int ended = 0;
  for (auto* e = cb->getContactList(); e; e = e->next) {
    EXPECT_FALSE(e->contact->isTouching());
    // Forcing the clash makes the key alone useless: endContact has to notice that this contact
    // never began, or it would delete the player's entry for the ground.
    e->contact->key = 0;
    B2ContactListener::endContact(e->contact);
    ++ended;
  }
  // Both the player's and the ground's contacts must have gone through the loop for the checks
  // below to mean anything.
  EXPECT_EQ(ended, 2);
  EXPECT_EQ(player.contactCount, 1);
  EXPECT_TRUE(player.contacts->exists(0));
  EXPECT_EQ(groundOwner.contactCount, 1);
  EXPECT_TRUE(groundOwner.contacts->exists(0));
  // Ending the live contact twice takes it out once.
  B2Contact* live = pb->getContactList()->contact;
  // The player's list also holds the crate's contact, so the touching one has to be searched for.
  for (auto* e = pb->getContactList(); e; e = e->next)
    if (e->contact->isTouching()) live = e->contact;
  B2ContactListener::endContact(live);
  B2ContactListener::endContact(live);
  EXPECT_EQ(player.contactCount, 0);
  EXPECT_EQ(groundOwner.contactCount, 0);
  B2ContactListener::KEY_LOCK = saved;
}

// A region sensor (group -2 body, -1000 fixtures) and an actor with two fixtures.
struct RegionScene {
  // The region spans -2 to 2 on both axes. The actor's two boxes cover x from -0.75 to -0.25 and
  // from 0.25 to 0.75, so both start inside it with a contact each.
  Scene s{0.0};
  TestRegion region{10};
  TestOwner actor{1};
  B2Body* regionBody;
  B2Body* actorBody;
  B2Fixture* left;
  B2Fixture* right;
  RegionScene() {
    regionBody = s.body(0, 0, B2Body::b2_staticBody, &region);
    regionBody->groupID = -2;
    auto fd = core::make<B2FixtureDef>();
    fd->shape = B2PolygonShape::asBox(2, 2);
    fd->isSensor = true;
    fd->groupID = -1000;
    fd->userData = &region;
    regionBody->createFixture(*fd);
    actorBody = s.body(0, 0, B2Body::b2_dynamicBody, &actor);
    auto ld = core::make<B2FixtureDef>();
    ld->shape = B2PolygonShape::asOrientedBox(0.25, 0.25, B2Vec2(-0.5, 0));
    ld->userData = &actor;
    ld->density = 1;
    left = actorBody->createFixture(*ld);
    // Only the shape changes; owner and density carry over from the first fixture.
    ld->shape = B2PolygonShape::asOrientedBox(0.25, 0.25, B2Vec2(0.5, 0));
    right = actorBody->createFixture(*ld);
  }
  // Ending a contact through the listener leaves it in the body's list, so this still finds it for
  // a second call. It gives null when the fixture has no contact.
  B2Contact* contactOf(B2Fixture* f) {
    for (auto* e = actorBody->getContactList(); e; e = e->next)
      if (e->contact->getFixtureA() == f || e->contact->getFixtureB() == f) return e->contact;
    return nullptr;
  }
};

TEST(ContactListener, TwoFixturesInOneRegionEnterOnceAndLeaveAfterTheSecond) {
  RegionScene r;
  r.s.steps(1);
  EXPECT_EQ(r.region.entered, 1);
  EXPECT_TRUE(r.region.contains(1));
  // Each fixture adds its own region entry, yet the region counts one entry of the actor. These
  // contacts stay out of the ordinary contactCount on both sides.
  EXPECT_EQ(r.actor.regionContacts->size(), 2u);
  EXPECT_EQ(r.actor.contactCount, 0);
  EXPECT_EQ(r.region.contactCount, 0);
  B2ContactListener::endContact(r.contactOf(r.left));
  // The right fixture's entry remains, so the actor is still inside.
  EXPECT_EQ(r.region.left, 0);
  B2ContactListener::endContact(r.contactOf(r.right));
  EXPECT_EQ(r.region.left, 1);
  EXPECT_FALSE(r.region.contains(1));
  // Ending again reports nothing more.
  B2ContactListener::endContact(r.contactOf(r.right));
  EXPECT_EQ(r.region.left, 1);
}

TEST(ContactListener, ARecycledActorLeavesAtTheFirstEndedContact) {
  RegionScene r;
  r.s.steps(1);
  r.actor.recycled = true;
  B2ContactListener::endContact(r.contactOf(r.left));
  // The right fixture's contact has not ended, but a recycled actor does not wait for it.
  EXPECT_EQ(r.region.left, 1);
  EXPECT_FALSE(r.region.contains(1));
}

TEST(ContactListener, ABoxOverlapOnlyRegionContactReportsNoExit) {
  RegionScene r;
  // Move the actor so its fat boxes overlap the region's but its shapes do not.
  r.actorBody->setPosition(B2Vec2(2.8, 0));
  // At 2.8 the left fixture begins at 2.05, just 0.05 beyond the region's edge at 2.
  r.s.steps(1);
  EXPECT_EQ(r.region.entered, 0);
  int ended = 0;
  for (auto* e = r.actorBody->getContactList(); e; e = e->next) {
    ++ended;
    B2ContactListener::endContact(e->contact);
  }
  // This proves the loop had a contact to end; otherwise the zero exits would show nothing.
  EXPECT_GT(ended, 0);
  EXPECT_EQ(r.region.left, 0);
  EXPECT_TRUE(r.region.justRemoved.empty());
}

TEST(ContactListener, RegionWithTerrainAndTwoRegionsArePlainPairs) {
  Scene s(0.0);
  TestRegion r1(10), r2(11);
  TestTerrain terrain(12);
  auto sensorBody = [&](ContactOwner* owner, double x, int32_t type) {
    B2Body* b = s.body(x, 0, type, owner);
    b->groupID = -2;
    auto fd = core::make<B2FixtureDef>();
    fd->shape = B2PolygonShape::asBox(1, 1);
    fd->isSensor = true;
    fd->groupID = -1000;
    fd->userData = owner;
    b->createFixture(*fd);
    return b;
  };
  // r1 is the dynamic one because contacts need a dynamic body. It spans -1 to 1 and overlaps both
  // r2, from 0.5 to 2.5, and the terrain, from -2.5 to -0.5, which do not reach each other. Hence
  // the counts of 2, 1 and 1.
  sensorBody(&r1, 0, B2Body::b2_dynamicBody);
  sensorBody(&r2, 1.5, B2Body::b2_staticBody);
  B2Body* tb = s.body(-1.5, 0, B2Body::b2_staticBody, &terrain);
  tb->groupID = 3;
  s.box(tb, 1, 1, 0.0, &terrain);
  s.steps(1);
  EXPECT_EQ(r1.contactCount, 2);
  EXPECT_EQ(r2.contactCount, 1);
  EXPECT_EQ(terrain.contactCount, 1);
  EXPECT_EQ(r1.entered + r2.entered, 0);
  // Destroying the body must end its contact for the partner too, taking r1 from 2 to 1.
  s.world->destroyBody(tb);
  EXPECT_EQ(r1.contactCount, 1);
  EXPECT_EQ(terrain.contactCount, 0);
}

// The hook is a plain function pointer and can carry no state, so what it saw is kept in statics;
// calls has to be reset before use.
struct FreedPoints {
  static inline core::Object* lastRecord = nullptr;
  static inline int calls = 0;
  static void hook(core::Object* record) {
    lastRecord = record;
    ++calls;
    if (auto* points = dynamic_cast<core::Array*>(record)) {
      while (!points->empty()) points->pop();
    }
  }
};

TEST(ContactListener, EndingAContactRemovesItsCollisionRecordAndFreesThePoints) {
  Pair p;
  p.s.steps(1);
  B2Contact* c = p.contact();
  auto record = core::make<core::Array>();
  record->push(1);
  record->push(2);
  // The record is planted by hand under the live contact's key, with the count raised to match,
  // since ending the contact lowers both together.
  p.a.collisions->set(c->key, record);
  ++p.a.collisionsCount;
  B2ContactListener::freePointsHook = &FreedPoints::hook;
  FreedPoints::calls = 0;
  p.bodyB->setPosition(B2Vec2(1.2, 0));
  p.s.steps(1);
  EXPECT_FALSE(p.a.collisions->exists(c->key));
  EXPECT_EQ(p.a.collisionsCount, 0);
  EXPECT_EQ(FreedPoints::calls, 1);
  EXPECT_EQ(FreedPoints::lastRecord, record.get());
  EXPECT_TRUE(record->empty());

  // Without the hook the record still goes and is counted.
  p.bodyB->setPosition(B2Vec2(0.99, 0));
  p.s.steps(1);
  // The boxes touched again, so c->key is a new key here and must be read afresh.
  p.a.collisions->set(c->key, record);
  ++p.a.collisionsCount;
  B2ContactListener::freePointsHook = nullptr;
  // This time the contact ends through the body's destruction rather than by moving apart.
  p.s.world->destroyBody(p.bodyB);
  EXPECT_EQ(p.a.collisionsCount, 0);
  EXPECT_EQ(p.a.contactCount, 0);
}

// The collision code's response check: groups 3 and 4 answer "sensor".
void sensorResponse(B2Contact* contact, const box2D::collision::B2Manifold*) {
  const int32_t gA = contact->getFixtureA()->getBody()->groupID;
  const int32_t gB = contact->getFixtureB()->getBody()->groupID;
  // Either body may be fixture A, so both orders are tested. Disabling the contact drops the push
  // but not the touching state, so begin and end are still reported.
  if ((gA == 3 && gB == 4) || (gA == 4 && gB == 3)) contact->setEnabled(false);
}

TEST(ContactListener, SolidBodiesWithASensorResponsePassThroughWithBeginAndEnd) {
  Scene s(0.0);
  TestOwner a(1), b(2);
  B2Body* ba = s.body(0, 0, B2Body::b2_dynamicBody, &a);
  ba->groupID = 3;
  s.box(ba, 0.5, 0.5, 1.0, &a);
  B2Body* bb = s.body(3, 0, B2Body::b2_dynamicBody, &b);
  bb->groupID = 4;
  s.box(bb, 0.5, 0.5, 1.0, &b);
  B2ContactListener::preSolveHook = &sensorResponse;
  // At 0.1 units a step the boxes touch while x runs from about 2 to 4, and 80 steps end near 8.
  ba->setLinearVelocity(B2Vec2(10, 0));
  bool began = false;
  for (int i = 0; i < 80; ++i) {
    s.steps(1);
    // The contact is over by the end of the loop, so it has to be noticed on the way.
    if (a.contactCount == 1) began = true;
  }
  EXPECT_TRUE(began);
  EXPECT_EQ(a.contactCount, 0);
  EXPECT_GT(ba->getPosition().x, 5.0);
  // An unchanged speed shows that no impulse was applied during the overlap.
  EXPECT_DOUBLE_EQ(ba->getLinearVelocity().x, 10.0);
}

}  // namespace
}  // namespace box2d_test
