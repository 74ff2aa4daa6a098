// The collision-group filter, the contact factory's kinds and pools, and the contact
// count kept by the manager.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <utility>

#include "box2D/dynamics/B2ContactManager.h"
#include "box2D/dynamics/contacts/B2Contact.h"
#include "box2D/dynamics/contacts/B2ContactFactory.h"
#include "box2D/dynamics/contacts/B2PolyAndCircleContact.h"
#include "core/ThrownString.h"
#include "WorldSupport.h"

namespace box2d_test {
namespace {

using box2D::dynamics::contacts::B2Contact;
using box2D::dynamics::contacts::B2ContactFactory;
using box2D::collision::shapes::B2Shape;
using box2D::dynamics::contacts::B2PolyAndCircleContact;

// One row of the truth table: the two fixture groups and the answer wanted. The body groups are
// not part of the row, since the test sets them once to -2 and 3 and leaves them.
struct FilterCase {
  int32_t groupA;
  int32_t groupB;
  bool collide;
};

TEST(ContactFilter, GroupTruthTable) {
  Scene s;
  auto& map = s.mapScope.map();
  // Clearing the whole map first makes the expected answers depend on just the four cells set
  // below.
  for (auto& row : map) row.assign(row.size(), false);
  // Both orders of a pair are set because the table asks for both, such as 3 against 4 and 4
  // against 3.
  map[3][4] = map[4][3] = true;
  map[1][3] = map[3][1] = true;
  B2Body* region = s.body(0, 0);
  region->groupID = -2;
  B2Body* other = s.body(0, 0);
  other->groupID = 3;
  B2Fixture* fa = s.box(region, 1, 1);
  B2Fixture* fb = s.box(other, 1, 1);
  // With map cells for 1-3 and 3-4 alone, {1, 4} is false: links do not chain through group 3. The
  // rows with 1 << 30 and the smallest int32 must come out false without being used as map
  // indexes. That smallest value is written as a subtraction because 2147483648 does not fit an
  // int.
  const FilterCase cases[] = {
      {-1, 3, false},    {3, -1, false},     {-2, 1, false},    {1, -2, false},    {-2, 3, true},
      {-2, -2, true},    {-1000, 3, true},   {-1000, 1, false}, {-1000, -1, false}, {3, 4, true},
      {4, 3, true},      {3, 3, false},      {1, 3, true},      {1, 4, false},      {7, 3, false},
      {3, 7, false},     {-5, 3, false},     {3, -5, false},    {1 << 30, 3, false}, {3, 1 << 30, false},
      {-2147483647 - 1, 3, false},
  };
  for (const auto& c : cases) {
    fa->groupID = c.groupA;
    fb->groupID = c.groupB;
    EXPECT_EQ(B2ContactFilter::shouldCollide(fa, fb), c.collide) << c.groupA << " vs " << c.groupB;
  }
  // Groups 3 and 4 collided in the table above, so a false answer here can come only from the
  // missing map.
  B2ContactFilter::collisionMap = nullptr;
  fa->groupID = 3;
  fb->groupID = 4;
  EXPECT_FALSE(B2ContactFilter::shouldCollide(fa, fb));
}

TEST(ContactFactory, PolygonCircleIsOnePooledKindWithThePolygonFirst) {
  Scene s(0.0);
  B2Body* a = s.body(0, 0);
  B2Fixture* circle = s.circle(a, 0.5);
  B2Body* b = s.body(0.5, 0);
  B2Fixture* poly = s.box(b, 0.5, 0.5);
  auto& factory = s.world->m_contactManager->m_contactFactory;

  // The circle goes in first on purpose: the factory has to swap the pair so that the polygon
  // becomes fixture A.
  core::Ref<B2Contact> c1 = factory.create(circle, poly);
  ASSERT_TRUE(c1);
  EXPECT_NE(dynamic_cast<B2PolyAndCircleContact*>(c1.get()), nullptr);
  EXPECT_EQ(c1->getFixtureA(), poly);
  EXPECT_EQ(c1->getFixtureB(), circle);
  factory.destroy(c1);
  core::Ref<B2Contact> c2 = factory.create(poly, circle);
  // c1 still holds the destroyed contact, so its address cannot have been reused by a new object.
  // Equal pointers therefore mean the pool handed the same contact back, this time for the
  // opposite argument order.
  EXPECT_EQ(c2.get(), c1.get());
  EXPECT_EQ(c2->getFixtureA(), poly);
  factory.destroy(c2);

  try {
    // Calling reset directly skips the factory's swap, so the circle arrives as fixture A and the
    // kind check throws.
    c2->reset(circle, poly);
    FAIL();
  } catch (const core::ThrownString& e) {
    EXPECT_EQ(e.text(), "Assertion Failed");
  }
  EXPECT_EQ(c2->getFixtureA(), circle);  // the base reset ran first

  auto e1 = core::make<B2EdgeShape>(B2Vec2(-1, 0), B2Vec2(1, 0));
  auto fd = core::make<B2FixtureDef>();
  fd->shape = e1;
  B2Fixture* edgeA = a->createFixture(*fd);
  B2Fixture* edgeB = b->createFixture(*fd);
  // No contact kind exists for two edges, and create answers such a pair with an empty reference.
  EXPECT_FALSE(factory.create(edgeA, edgeB));
}

// Every world starts with a reserve of each kind of contact, whatever the worlds before it
// made: a box lying across a floor of separate edges takes its contacts from the reserve,
// and an empty world made after it holds as many objects as one made before it.
TEST(ContactFactory, EveryWorldStartsWithTheSameReserveOfEachKind) {
  const auto emptyWorldObjects = [] {
    Scene s(0.0);
    auto& factory = s.world->m_contactManager->m_contactFactory;
    for (int32_t a = 0; a < 3; ++a) {
      for (int32_t b = 0; b < 3; ++b) {
        // Shape pairs without a contact kind have no createFcn, so they need no reserve.
        if (factory.getRegister(a, b).createFcn) {
          EXPECT_GE(factory.getRegister(a, b).poolCount, B2ContactFactory::kReservePerRegister) << a << b;
        }
      }
    }
    // The count is taken before the Scene is destroyed, so it includes the world and its pooled
    // contacts.
    return core::Object::liveCount();
  };
  const int64_t before = emptyWorldObjects();
  {
    Scene s(0.0);
    // Staying four below the reserve lets one contact per edge fit without the pool running dry.
    constexpr int32_t kEdges = B2ContactFactory::kReservePerRegister - 4;
    B2Body* floor = s.body(0, 0, B2Body::b2_staticBody);
    auto fd = core::make<B2FixtureDef>();
    for (int32_t i = 0; i < kEdges; ++i) {
      // Each edge is half a unit long and centred on i, which leaves a gap of 0.5 to the next one.
      fd->shape = core::make<B2EdgeShape>(B2Vec2(i - 0.25, 0), B2Vec2(i + 0.25, 0));
      floor->createFixture(*fd);
    }
    // The box covers all the edges with its lower face on y = 0. With ten edges, for example, its
    // centre is 4.5 and its half-width 5, so it spans -0.5 to 9.5 while the edges run from -0.25
    // to 9.25.
    s.box(s.body((kEdges - 1) / 2.0, -0.5), kEdges / 2.0, 0.5);
    s.steps(3);
    ASSERT_EQ(s.world->getContactCount(), kEdges);
  }
  EXPECT_EQ(emptyWorldObjects(), before);
}

// Bodies dropped onto a ground four at a time, with fixtures and bodies destroyed and bodies
// switched off and on between steps; `check` runs after every round.
void scriptedRun(const std::function<void(Scene&, int)>& check) {
  Scene s(10.0);
  s.ground(20.0);
  // The fixed seed repeats the same drops on every run, so a failing round can be reproduced.
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> x(-10, 10);
  std::vector<B2Body*> bodies;
  for (int round = 0; round < 60; ++round) {
    for (int k = 0; k < 4; ++k) {
      B2Body* b = s.body(x(rng), -2.0 - (k % 3));
      if (k % 2)
        s.circle(b, 0.4);
      else
        s.box(b, 0.4, 0.4);
      bodies.push_back(b);
    }
    s.steps(5);
    // The first removal comes in round 2, when 12 bodies become 11; from then on each round adds
    // four and removes one.
    if (bodies.size() > 10) {
      const size_t i = rng() % bodies.size();
      if (round % 3 == 0) {
        B2Fixture* f = bodies[i]->getFixtureList();
        // Every third round the body loses its fixture first, so contacts are removed through both
        // fixture and body destruction.
        bodies[i]->DestroyFixture(f);
      }
      s.world->destroyBody(bodies[i]);
      bodies.erase(bodies.begin() + static_cast<long>(i));
    }
    // Round 0 leaves the body on, round 7 switches the front one off, round 14 switches one on,
    // and so on. The front may have changed in between.
    if (round % 7 == 0 && !bodies.empty()) bodies.front()->setActive(round % 2 == 0);
    // No step separates the removals from the check, so counts and lists must already be right
    // here.
    check(s, round);
  }
}

TEST(ContactManager, CountMatchesTheListThroughAScriptedRun) {
  int last = 0;
  scriptedRun([&](Scene& s, int round) {
    // A failed ASSERT leaves just this lambda; later rounds still run and report.
    ASSERT_EQ(s.world->getContactCount(), s.contactListLength()) << "round " << round;
    last = s.world->getContactCount();
  });
  // Without this, a run that made no contacts would pass with zero equal to zero.
  EXPECT_GT(last, 0);
}

// Each body's touching list, which the island search walks, holds exactly the touching
// contacts of its contact list, in the list's order, with the bodies at their other ends.
TEST(ContactManager, TouchingListsFollowTheContactListThroughAScriptedRun) {
  int touching = 0;
  scriptedRun([&](Scene& s, int round) {
    for (B2Body* b = s.world->getBodyList(); b; b = b->getNext()) {
      std::vector<std::pair<B2Contact*, B2Body*>> expected, actual;
      for (auto* ce = b->getContactList(); ce; ce = ce->next)
        if (ce->contact->isTouching()) expected.emplace_back(ce->contact, ce->other);
      for (auto* t = b->m_touchingList; t; t = t->nextTouching) actual.emplace_back(t->contact, t->other);
      // Comparing vectors checks order as well as membership, and the paired body checks the
      // edge's other end.
      ASSERT_EQ(expected, actual) << "round " << round;
      touching += static_cast<int>(actual.size());
    }
  });
  EXPECT_GT(touching, 0);
}

TEST(ContactManager, SameBodyAndDuplicatePairsMakeNoSecondContact) {
  Scene s(0.0);
  B2Body* a = s.body(0, 0);
  B2Fixture* f1 = s.box(a, 0.5, 0.5);
  B2Fixture* f2 = s.circle(a, 0.5);
  B2Body* b = s.body(0.5, 0);
  B2Fixture* g = s.box(b, 0.5, 0.5);
  auto& cm = *s.world->m_contactManager;
  cm.addPair(f1, f2);
  EXPECT_EQ(s.world->getContactCount(), 0);
  cm.addPair(f1, g);
  // The same two fixtures in the opposite order must be recognised as the pair already held.
  cm.addPair(g, f1);
  EXPECT_EQ(s.world->getContactCount(), 1);
  B2Body* st1 = s.body(5, 5, B2Body::b2_staticBody);
  B2Body* st2 = s.body(5, 5, B2Body::b2_kinematicBody);
  // These boxes coincide, but neither body is dynamic, so the count stays at 1.
  cm.addPair(s.box(st1, 1, 1), s.box(st2, 1, 1));
  EXPECT_EQ(s.world->getContactCount(), 1);
}

TEST(ContactFactory, AShapeWhoseKindDisagreesWithItsClassThrowsInvalidCast) {
  Scene s(0.0);
  B2Body* a = s.body(0, 0);
  auto poly = B2PolygonShape::asBox(0.5, 0.5);
  auto fd = core::make<B2FixtureDef>();
  fd->shape = poly;
  fd->density = 1;
  B2Fixture* f = a->createFixture(*fd);
  ASSERT_NE(f, nullptr);
  // The fixture was made while kind and class agreed. From here the object is still a polygon but
  // claims to be a circle, so the contact is chosen for circles and the cast fails.
  f->getShape()->m_type = B2Shape::e_circleShape;  // written by name, say
  s.circle(s.body(0.5, 0), 0.5);
  try {
    s.world->step(0.01, 3, 3);
    FAIL();
  } catch (const core::ThrownString& e) {
    EXPECT_EQ(e.text(), "Invalid Cast");
  }
  // The exception passes out through step, which must still release the world's lock on the way.
  EXPECT_FALSE(s.world->isLocked());
}

}  // namespace
}  // namespace box2d_test
