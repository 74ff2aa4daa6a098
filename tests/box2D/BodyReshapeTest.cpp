// A body split in two and two bodies merged, two edges linked into a chain,
// the move that leaves the broad phase alone, and a fixture's sensor switch
// and filter record against the contacts of its body.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "box2D/common/B2Settings.h"
#include "box2D/dynamics/B2FilterData.h"
#include "core/Function.h"
#include "WorldSupport.h"

namespace box2d_test {
namespace {

using box2D::common::B2Settings;
using box2D::dynamics::B2FilterData;
using box2D::dynamics::contacts::B2Contact;

// A dynamic body at (0, -1) holding two unit boxes side by side, centred at
// x -1 and x 1, resting on the ground (its top at y 0).
struct SplitPair {
  Scene scene;
  B2Body* ground;
  B2Body* body;
  B2Fixture* left;
  B2Fixture* right;
  SplitPair() {
    ground = scene.ground();
    body = scene.body(0, -0.5);
    left = part(-1);
    right = part(1);
  }
  B2Fixture* part(double cx) {
    auto fd = core::make<B2FixtureDef>();
    fd->shape = B2PolygonShape::asOrientedBox(0.5, 0.5, B2Vec2(cx, 0));
    fd->density = 1;
    fd->friction = 0.6;
    return body->createFixture(*fd);
  }
  // Two steps on, the contacts of the left and the right box with the ground.
  std::pair<B2Contact*, B2Contact*> standing() {
    scene.steps(2);
    return {contactOf(left), contactOf(right)};
  }
  // The contact between a fixture and the ground, or null.
  B2Contact* contactOf(const B2Fixture* f) const {
    for (B2Contact* c = scene.world->getContactList(); c; c = c->getNext())
      if (c->getFixtureA() == f || c->getFixtureB() == f) return c;
    return nullptr;
  }
};

core::Ref<core::Function> accepting(std::vector<const B2Fixture*> wanted) {
  return core::Function::make([wanted](core::Args a) {
    const auto* f = core::arg(a, 0).as<B2Fixture>();
    for (const B2Fixture* w : wanted)
      if (w == f) return core::Dynamic(true);
    return core::Dynamic(false);
  });
}

int fixtureCount(const B2Body& b) {
  int n = 0;
  for (B2Fixture* f = b.getFixtureList(); f; f = f->getNext()) ++n;
  return n;
}

// The moved box takes its share of the mass and the velocity of its point of
// the turning body: v + w x (centre - old centre).
TEST(BodySplit, TheAcceptedFixturesMoveWithTheirMassAndTheirPointsVelocity) {
  SplitPair p;
  p.body->setLinearVelocity(B2Vec2(1, 0));
  p.body->setAngularVelocity(2);
  ASSERT_DOUBLE_EQ(p.body->getMass(), 2);
  const int32_t bodies = p.scene.world->getBodyCount();
  B2Body* other = p.body->split(*accepting({p.right}));
  ASSERT_TRUE(other);
  EXPECT_EQ(p.scene.world->getBodyCount(), bodies + 1);
  EXPECT_EQ(fixtureCount(*p.body), 1);
  EXPECT_EQ(fixtureCount(*other), 1);
  EXPECT_EQ(p.body->getFixtureList(), p.left);
  EXPECT_EQ(other->getFixtureList(), p.right);
  EXPECT_EQ(p.right->getBody(), other);
  EXPECT_EQ(other->getType(), B2Body::b2_dynamicBody);
  EXPECT_DOUBLE_EQ(p.body->getMass(), 1);
  EXPECT_DOUBLE_EQ(other->getMass(), 1);
  EXPECT_NEAR(p.body->getWorldCenter().x, -1, 1e-12);
  EXPECT_NEAR(other->getWorldCenter().x, 1, 1e-12);
  // w x (-1, 0) = (0, -2) and w x (1, 0) = (0, 2).
  EXPECT_NEAR(p.body->getLinearVelocity().x, 1, 1e-12);
  EXPECT_NEAR(p.body->getLinearVelocity().y, -2, 1e-12);
  EXPECT_NEAR(other->getLinearVelocity().x, 1, 1e-12);
  EXPECT_NEAR(other->getLinearVelocity().y, 2, 1e-12);
  EXPECT_DOUBLE_EQ(p.body->getAngularVelocity(), 2);
  EXPECT_DOUBLE_EQ(other->getAngularVelocity(), 2);
}

TEST(BodySplit, ACallbackThatAcceptsNothingGivesAnEmptyBodyOfMassOne) {
  SplitPair p;
  p.body->setLinearVelocity(B2Vec2(3, 0));
  B2Body* other = p.body->split(*accepting({}));
  ASSERT_TRUE(other);
  EXPECT_EQ(fixtureCount(*other), 0);
  EXPECT_DOUBLE_EQ(other->getMass(), 1);
  EXPECT_EQ(fixtureCount(*p.body), 2);
  EXPECT_DOUBLE_EQ(p.body->getMass(), 2);
  EXPECT_DOUBLE_EQ(p.body->getLinearVelocity().x, 3);
}

// Both halves go on standing on the ground through steps, and each can be
// destroyed with the contacts the split body had.
TEST(BodySplit, BothHalvesKeepStandingAndGoCleanly) {
  SplitPair p;
  p.scene.steps(30);
  ASSERT_TRUE(p.contactOf(p.right) && p.contactOf(p.right)->isTouching());
  B2Body* other = p.body->split(*accepting({p.right}));
  ASSERT_TRUE(other);
  p.scene.steps(100);
  EXPECT_NEAR(p.body->getPosition().y, -0.5, 0.05);
  EXPECT_NEAR(other->getWorldCenter().y, -0.5, 0.05);
  ASSERT_TRUE(p.contactOf(p.right));
  EXPECT_TRUE(p.contactOf(p.right)->isTouching());
  p.scene.world->destroyBody(other);
  EXPECT_EQ(p.contactOf(p.right), nullptr);
  p.scene.steps(10);
  p.scene.world->destroyBody(p.body);
  p.scene.steps(10);
  EXPECT_EQ(p.scene.contactListLength(), 0);
}

// The fixtures of the other body join this one, which takes their mass; the
// other keeps its own mass data and both keep their velocities.
TEST(BodyMerge, TheOthersFixturesJoinAndOnlyThisBodysMassChanges) {
  Scene scene(0);
  B2Body* a = scene.body(0, 0);
  scene.box(a, 0.5, 0.5);
  B2Body* b = scene.body(4, 0);
  B2Fixture* moved = scene.box(b, 1, 0.5);
  a->setLinearVelocity(B2Vec2(1, 0));
  b->setLinearVelocity(B2Vec2(-1, 0));
  a->merge(b);
  EXPECT_EQ(fixtureCount(*a), 2);
  EXPECT_EQ(fixtureCount(*b), 0);
  EXPECT_EQ(a->getFixtureList(), moved);
  EXPECT_EQ(moved->getBody(), a);
  // The box keeps its own shape, now in a's frame: a 1 x 1 and a 2 x 1 box.
  EXPECT_DOUBLE_EQ(a->getMass(), 3);
  EXPECT_DOUBLE_EQ(b->getMass(), 2);
  EXPECT_DOUBLE_EQ(a->getLinearVelocity().x, 1);
  EXPECT_DOUBLE_EQ(b->getLinearVelocity().x, -1);

  // A body with no fixtures adds nothing but a new mass computation.
  B2Body* empty = scene.body(9, 0);
  a->merge(empty);
  EXPECT_EQ(fixtureCount(*a), 2);
  EXPECT_DOUBLE_EQ(a->getMass(), 3);
}

// Merged, the box that stood on the ground goes on standing there as part of
// the other body; the emptied body goes without taking its old contact along.
TEST(BodyMerge, AMergedBoxKeepsItsGroundAndOutlivesItsOldBody) {
  Scene scene(10);
  scene.ground();
  B2Body* a = scene.body(-2, -0.5);
  scene.box(a, 0.5, 0.5);
  B2Body* b = scene.body(2, -0.5);
  B2Fixture* moved = scene.box(b, 0.5, 0.5);
  scene.steps(30);
  a->merge(b);
  EXPECT_EQ(b->getContactList(), nullptr);
  scene.world->destroyBody(b);
  scene.steps(50);
  EXPECT_NEAR(a->getWorldCenter().y, -0.5, 0.05);
  int touching = 0;
  for (auto* edge = a->getContactList(); edge; edge = edge->next)
    if (edge->contact->isTouching() && (edge->contact->getFixtureA() == moved || edge->contact->getFixtureB() == moved))
      ++touching;
  EXPECT_EQ(touching, 1);
  scene.world->destroyBody(a);
  scene.steps(1);
  EXPECT_EQ(scene.contactListLength(), 0);
}

// Two edges that meet at (1, 0): the core point lies b2_toiSlop inside the
// corner, the corner direction halves the turn, and a turn to the left (up)
// is a convex corner.
TEST(BodyConnectEdges, TheCornerOfTwoEdgesIsSharedByBoth) {
  const double c8 = std::cos(M_PI / 8), s8 = std::sin(M_PI / 8), slop = B2Settings::b2_toiSlop;
  const double inset = slop * (std::sqrt(2.0) - 1);
  struct Case {
    double endY;  // the second edge runs from (1, 0) to (2, endY)
    double angle2, coreX, coreY, cornerX, cornerY;
    bool convex;
  };
  const Case cases[] = {
      {1, M_PI / 4, 1 - inset, slop, c8, s8, true},
      {-1, -M_PI / 4, 1 + inset, slop, c8, -s8, false},
  };
  Scene scene(0);
  B2Body* body = scene.body(0, 0, B2Body::b2_staticBody);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.endY);
    auto s1 = core::make<B2EdgeShape>(B2Vec2(0, 0), B2Vec2(1, 0));
    auto s2 = core::make<B2EdgeShape>(B2Vec2(1, 0), B2Vec2(2, c.endY));
    EXPECT_NEAR(body->connectEdges(*s1, *s2, 0), c.angle2, 1e-12);
    EXPECT_EQ(s1->getNextEdge().get(), s2.get());
    EXPECT_EQ(s2->getPrevEdge().get(), s1.get());
    EXPECT_NEAR(s1->getCoreVertex2().x, c.coreX, 1e-12);
    EXPECT_NEAR(s1->getCoreVertex2().y, c.coreY, 1e-12);
    EXPECT_NEAR(s2->getCoreVertex1().x, c.coreX, 1e-12);
    EXPECT_NEAR(s2->getCoreVertex1().y, c.coreY, 1e-12);
    EXPECT_NEAR(s1->getCorner2Vector().x, c.cornerX, 1e-12);
    EXPECT_NEAR(s1->getCorner2Vector().y, c.cornerY, 1e-12);
    EXPECT_NEAR(s2->getCorner1Vector().x, c.cornerX, 1e-12);
    EXPECT_NEAR(s2->getCorner1Vector().y, c.cornerY, 1e-12);
    EXPECT_EQ(s1->corner2IsConvex(), c.convex);
    EXPECT_EQ(s2->corner1IsConvex(), c.convex);
    // Linked edges hold each other; unlinked, both go with the test.
    s1->setNextEdge(nullptr, B2Vec2(), B2Vec2(), false);
    s2->setPrevEdge(nullptr, B2Vec2(), B2Vec2(), false);
  }
}

// Edges connected on a body hold each other; their fixtures let go of the
// links as they go, by DestroyFixture or with the world, so the chain goes too.
TEST(BodyConnectEdges, ConnectedEdgeFixturesLetGoOfEachOtherWhenTheyGo) {
  for (bool destroyFixtures : {true, false}) {
    SCOPED_TRACE(destroyFixtures);
    core::Ref<B2EdgeShape> first, second;
    {
      Scene scene(0);
      B2Body* body = scene.body(0, 0, B2Body::b2_staticBody);
      auto fd = core::make<B2FixtureDef>();
      fd->shape = core::make<B2EdgeShape>(B2Vec2(0, 0), B2Vec2(1, 0));
      B2Fixture* f1 = body->createFixture(*fd);
      fd->shape = core::make<B2EdgeShape>(B2Vec2(1, 0), B2Vec2(2, 1));
      B2Fixture* f2 = body->createFixture(*fd);
      first = core::Ref<B2EdgeShape>(static_cast<B2EdgeShape*>(f1->getShape()));
      second = core::Ref<B2EdgeShape>(static_cast<B2EdgeShape*>(f2->getShape()));
      body->connectEdges(*first, *second, 0);
      ASSERT_EQ(first->getNextEdge().get(), second.get());
      if (destroyFixtures) {
        body->DestroyFixture(f1);
        body->DestroyFixture(f2);
      }
    }
    EXPECT_EQ(first->getNextEdge(), nullptr);
    EXPECT_EQ(second->getPrevEdge(), nullptr);
    EXPECT_EQ(first->refCount(), 1);
    EXPECT_EQ(second->refCount(), 1);
  }
}

// The fast move puts the body and its centre at the new place, turned as it
// was, and leaves its proxies and contacts behind; a full move after it finds
// the contacts of the new place at once.
TEST(BodySetPositionFast, MovesTheBodyButNotItsProxiesOrContacts) {
  Scene scene(0);
  B2Body* body = scene.body(0, 0);
  auto fd = core::make<B2FixtureDef>();
  fd->shape = B2PolygonShape::asOrientedBox(0.5, 0.5, B2Vec2(0.5, 0));
  fd->density = 1;
  B2Fixture* f = body->createFixture(*fd);
  body->setAngle(M_PI / 2);
  B2Body* wall = scene.body(10, 10, B2Body::b2_staticBody);
  scene.box(wall, 1, 1, 0);
  const B2AABB before = f->getAABB();
  body->setPositionFast(B2Vec2(10, 10));
  EXPECT_DOUBLE_EQ(body->getPosition().x, 10);
  EXPECT_DOUBLE_EQ(body->getPosition().y, 10);
  EXPECT_DOUBLE_EQ(body->getAngle(), M_PI / 2);
  // The local centre (0.5, 0) turned a quarter: (0, 0.5).
  EXPECT_NEAR(body->getWorldCenter().x, 10, 1e-12);
  EXPECT_NEAR(body->getWorldCenter().y, 10.5, 1e-12);
  EXPECT_EQ(body->m_sweep.c0.x, body->m_sweep.c.x);
  EXPECT_EQ(body->m_sweep.c0.y, body->m_sweep.c.y);
  EXPECT_EQ(f->getAABB().lowerBound.x, before.lowerBound.x);
  EXPECT_EQ(f->getAABB().upperBound.y, before.upperBound.y);
  EXPECT_EQ(scene.contactListLength(), 0);
  body->setPosition(B2Vec2(10, 10));
  EXPECT_GT(f->getAABB().lowerBound.x, 9);
  EXPECT_EQ(scene.contactListLength(), 1);
}

// While the world steps, neither the fast move nor a split changes anything.
B2Body* g_lockedBody = nullptr;
bool g_lockedSeen = false;
B2Body* g_lockedSplit = nullptr;
void tryWhileLocked(B2Contact*, const box2D::collision::B2Manifold*) {
  if (!g_lockedBody || g_lockedSeen) return;
  g_lockedSeen = true;
  g_lockedBody->setPositionFast(B2Vec2(50, 50));
  g_lockedSplit = g_lockedBody->split(*accepting({g_lockedBody->getFixtureList()}));
}

TEST(BodySetPositionFast, ALockedWorldKeepsTheBodyAndSplitsNothing) {
  SplitPair p;
  const int32_t bodies = p.scene.world->getBodyCount();
  B2ContactListener::preSolveHook = &tryWhileLocked;
  g_lockedBody = p.body;
  g_lockedSeen = false;
  g_lockedSplit = nullptr;
  p.scene.steps(5);
  g_lockedBody = nullptr;
  ASSERT_TRUE(g_lockedSeen);
  EXPECT_EQ(g_lockedSplit, nullptr);
  EXPECT_LT(std::abs(p.body->getPosition().x), 1);
  EXPECT_EQ(fixtureCount(*p.body), 2);
  EXPECT_EQ(p.scene.world->getBodyCount(), bodies);
}

// A fixture that becomes a sensor makes its own contacts sensor contacts, and
// only those; the same value again leaves the contacts as they are.
TEST(FixtureSetSensor, ChangesExactlyTheContactsOfThisFixture) {
  SplitPair p;
  auto [mine, theirs] = p.standing();
  ASSERT_TRUE(mine && theirs);
  p.left->setSensor(true);
  EXPECT_TRUE(p.left->isSensor());
  EXPECT_TRUE(mine->isSensor());
  EXPECT_FALSE(theirs->isSensor());
  mine->setSensor(false);
  p.left->setSensor(true);  // no change of the flag: the contact is not touched
  EXPECT_FALSE(mine->isSensor());
  mine->setSensor(true);
  p.left->setSensor(false);
  EXPECT_FALSE(mine->isSensor());
  // With the ground a sensor, a contact stays a sensor contact whichever way
  // the other fixture turns.
  B2Fixture* floor = p.ground->getFixtureList();
  floor->setSensor(true);
  EXPECT_TRUE(mine->isSensor());
  EXPECT_TRUE(theirs->isSensor());
  p.left->setSensor(true);
  p.left->setSensor(false);
  EXPECT_TRUE(mine->isSensor());
}

// A sensor is not held up: the body whose only box turns sensor falls
// through the ground it stood on.
TEST(FixtureSetSensor, ASensorBoxFallsThroughTheGround) {
  Scene scene(10);
  scene.ground();
  B2Body* box = scene.body(0, -0.5);
  B2Fixture* f = scene.box(box, 0.5, 0.5);
  scene.steps(50);
  ASSERT_NEAR(box->getPosition().y, -0.5, 0.05);
  f->setSensor(true);
  scene.steps(100);
  EXPECT_GT(box->getPosition().y, 2);
}

TEST(FixtureSetSensor, AFixtureWithoutABodyOnlyStoresTheValues) {
  auto f = core::make<B2Fixture>();
  f->setSensor(true);
  EXPECT_TRUE(f->isSensor());
  auto filter = core::make<B2FilterData>();
  filter->categoryBits = 4;
  f->setFilterData(*filter);
  EXPECT_EQ(f->getFilterData()->categoryBits, 4);
}

// The new record flags the contacts of this fixture for the next filtering,
// which keeps them (the record itself decides nothing); the record is copied
// in and out.
TEST(FixtureSetFilterData, FlagsExactlyTheContactsOfThisFixture) {
  SplitPair p;
  auto [mine, theirs] = p.standing();
  ASSERT_TRUE(mine && theirs);
  ASSERT_FALSE(mine->m_flags & B2Contact::e_filterFlag);
  auto filter = core::make<B2FilterData>();
  filter->categoryBits = 2;
  filter->maskBits = 0;
  filter->groupIndex = -3;
  p.left->setFilterData(*filter);
  EXPECT_TRUE(mine->m_flags & B2Contact::e_filterFlag);
  EXPECT_FALSE(theirs->m_flags & B2Contact::e_filterFlag);
  filter->categoryBits = 8;
  core::Ref<B2FilterData> out = p.left->getFilterData();
  EXPECT_EQ(out->categoryBits, 2);
  EXPECT_EQ(out->maskBits, 0);
  EXPECT_EQ(out->groupIndex, -3);
  EXPECT_NE(p.left->getFilterData().get(), out.get());
  out->categoryBits = 16;
  EXPECT_EQ(p.left->getFilterData()->categoryBits, 2);
  p.scene.steps(1);
  EXPECT_EQ(p.contactOf(p.left), mine);
  EXPECT_FALSE(mine->m_flags & B2Contact::e_filterFlag);
  EXPECT_TRUE(mine->isTouching());
}

}  // namespace
}  // namespace box2d_test
