// A warm world step allocates nothing: every heap allocation of the test binary (all forms
// of operator new, or under the address sanitizer every block of its allocator) and every
// slot the physics' pools hand out is counted while a settled scene steps. The count must
// also see a step that does create something: a contact made when two bodies meet, and a
// slot taken from a pool without the heap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "WorldSupport.h"
#include "box2D/common/Slots.h"
#include "box2D/dynamics/B2ContactManager.h"
#include "box2D/dynamics/contacts/B2ContactFactory.h"
#include "support/AllocationsAndSlots.h"

namespace box2d_test {
namespace {

TEST(WorldAllocation, WarmStepsOfAPileAllocateNothing) {
  Scene s(10.0);
  s.ground(20.0);
  s.screen = B2AABB(B2Vec2(-50, -50), B2Vec2(50, 5));
  s.world->setScreenBounds(&s.screen);
  for (int row = 0; row < 10; ++row) {
    for (int col = 0; col < 10; ++col) {
      B2Body* b = s.body(-6 + col * 1.2, -1.0 - row * 1.2);
      if ((row + col) % 2)
        s.circle(b, 0.5);
      else
        s.box(b, 0.5, 0.5);
    }
  }
  s.steps(400);  // fall and settle: contacts, pools and work arrays reach their size
  const uint64_t before = testsupport::allocationsAndSlots();
  s.steps(100);
  EXPECT_EQ(testsupport::allocationsAndSlots() - before, 0u);
  EXPECT_GT(s.world->getContactCount(), 100);
}

// Boxes slide without friction and balls bounce along a floor of separate tiles, each
// with an owner as the engine's actors have: contacts are made and dropped as the boxes
// cross from tile to tile, and begin and end touching with every bounce. After the
// warm-up every kind of contact has been live as often as it ever is at once, but the
// bodies keep meeting tiles they never touched before.
TEST(WorldAllocation, WarmStepsWhoseContactsComeAndGoAllocateNothing) {
  Scene s(10.0);
  constexpr int kTiles = 100;
  std::vector<std::unique_ptr<TestOwner>> owners;
  // Room for a few contacts in each table, as an actor has.
  auto owner = [&owners] {
    TestOwner* o = owners.emplace_back(std::make_unique<TestOwner>(static_cast<int32_t>(owners.size()))).get();
    for (core::IntMap* table : {o->contacts.get(), o->regionContacts.get(), o->collisions.get()}) table->table().reserve(8);
    return o;
  };
  for (int i = 0; i < kTiles; ++i) {
    ContactOwner* o = owner();
    s.box(s.body(-40.0 + i, 0.5, B2Body::b2_staticBody, o), 0.5, 0.5, 0.0, o, 0.0);
  }
  // Far enough apart that the movers never meet one another.
  for (int i = 0; i < 3; ++i) {
    ContactOwner* o = owner();
    B2Body* box = s.body(-36.0 + 6.0 * i, -0.5, B2Body::b2_dynamicBody, o);
    s.box(box, 0.5, 0.5, 1.0, o, 0.0);
    box->setLinearVelocity(B2Vec2(6.0, 0.0));
    o = owner();
    B2Body* ball = s.body(-33.0 + 6.0 * i, -2.0 - 0.5 * i, B2Body::b2_dynamicBody, o);
    s.circle(ball, 0.4, 1.0, o)->setRestitution(1.0);
    ball->setLinearVelocity(B2Vec2(6.0, 0.0));
  }
  s.steps(150);  // 9 tiles on

  const uint64_t madeBefore = s.world->m_contactManager->m_contactsCreated;
  const int32_t begunBefore = B2ContactListener::KEY_LOCK;
  const uint64_t before = testsupport::allocationsAndSlots();
  s.steps(400);  // 24 tiles more
  EXPECT_EQ(testsupport::allocationsAndSlots() - before, 0u);
  // Contacts were made and dropped and began touching throughout, on tiles new to them.
  EXPECT_GT(s.world->m_contactManager->m_contactsCreated - madeBefore, 60u);
  EXPECT_GT(B2ContactListener::KEY_LOCK - begunBefore, 60);
}

// A box slides without friction over a floor whose tiles narrow to the right, so it
// overlaps more of them at once the further it goes: the world's contacts rise to a
// peak late in the run. A world made after one that reached that peak steps up to it
// without growing its island or its solver and makes its contacts from those the
// first world left, taking no slot.
TEST(WorldAllocation, AWorldMadeAgainRisesToThePeakItsPredecessorReachedWithoutGrowing) {
  auto build = [](Scene& s) {
    double x = -40.0;
    for (double width : {1.0, 0.5, 0.25})
      for (int i = 0; i < static_cast<int>(12.0 / width); ++i, x += width)
        s.box(s.body(x + width / 2, 0.5, B2Body::b2_staticBody), width / 2, 0.5, 0.0, nullptr, 0.0);
    B2Body* box = s.body(-39.0, -0.5);
    s.box(box, 0.5, 0.5, 1.0, nullptr, 0.0);
    box->setLinearVelocity(B2Vec2(6.0, 0.0));
    return box;
  };
  int32_t firstPeak = 0;
  {
    Scene first;
    build(first);
    for (int i = 0; i < 560; ++i, firstPeak = std::max(firstPeak, first.world->getContactCount())) first.steps(1);
  }
  Scene again;
  build(again);
  again.steps(20);
  const int32_t early = again.world->getContactCount();
  const uint64_t madeBefore = again.world->m_contactManager->m_contactsCreated;
  const uint64_t before = testsupport::allocationsAndSlots();
  int32_t peak = 0;
  for (int i = 0; i < 540; ++i, peak = std::max(peak, again.world->getContactCount())) again.steps(1);
  EXPECT_EQ(testsupport::allocationsAndSlots() - before, 0u);
  EXPECT_GT(again.world->m_contactManager->m_contactsCreated - madeBefore, 30u);
  EXPECT_EQ(peak, firstPeak);
  EXPECT_GE(peak, early + 2);
}

// A world whose contacts of one kind go well past the reserve every factory starts with
// leaves them all to the next world: that one rises to the same peak from them, taking no
// slot. (Its island and solver arrays grow at its first step, as every new world's do; under
// the address sanitizer its objects come from the heap and the pool's count alone shows it.)
TEST(WorldAllocation, AWorldPastTheReserveHandsItsSpareContactsToTheNext) {
  using box2D::common::SlotPool;
  using box2D::dynamics::contacts::B2ContactFactory;
  auto build = [](Scene& s) {
    s.ground(20.0);
    // Columns of boxes that touch their neighbours: only box-with-box contacts.
    for (int col = 0; col < 8; ++col)
      for (int row = 0; row < 10; ++row) s.box(s.body(-4.0 + col * 1.0, -0.5 - row * 1.0), 0.5, 0.5);
  };
  int32_t firstPeak = 0;
  {
    Scene first;
    build(first);
    for (int i = 0; i < 200; ++i, firstPeak = std::max(firstPeak, first.world->getContactCount()))
      first.steps(1);
  }
  ASSERT_GT(firstPeak, 2 * B2ContactFactory::kReservePerRegister);
  Scene again;
  build(again);
  EXPECT_GE(again.world->m_contactManager->m_contactFactory.getRegister(1, 1).poolCount, firstPeak)
      << "the first world's box contacts, handed over";
  const uint64_t madeBefore = again.world->m_contactManager->m_contactsCreated;
  const uint64_t slotsBefore = SlotPool::slotsTaken();
  int32_t peak = 0;
  for (int i = 0; i < 200; ++i, peak = std::max(peak, again.world->getContactCount())) again.steps(1);
  EXPECT_EQ(SlotPool::slotsTaken() - slotsBefore, 0u);
  EXPECT_GE(again.world->m_contactManager->m_contactsCreated - madeBefore, static_cast<uint64_t>(firstPeak));
  EXPECT_EQ(peak, firstPeak);
}

// The positive control of the slot count: a region that takes slots from a physics pool,
// one freed before and one never used, without the heap, counts each.
TEST(WorldAllocation, ARegionThatTakesSlotsFromAPoolCountsEach) {
  void* warm = B2Body::operator new(sizeof(B2Body));
  B2Body::operator delete(warm, sizeof(B2Body));
  const uint64_t before = testsupport::allocationsAndSlots();
  void* reused = B2Body::operator new(sizeof(B2Body));
  void* fresh = B2Body::operator new(sizeof(B2Body));
  const uint64_t counted = testsupport::allocationsAndSlots() - before;
  B2Body::operator delete(fresh, sizeof(B2Body));
  B2Body::operator delete(reused, sizeof(B2Body));
  EXPECT_EQ(counted, 2u);
}

TEST(WorldAllocation, AStepThatMakesAContactIsCounted) {
  Scene s(10.0);
  s.ground(20.0);
  B2Body* ball = s.body(0, -3.0);
  s.circle(ball, 0.5);
  s.steps(5);  // warm, still falling: no contact yet
  ASSERT_EQ(s.world->getContactCount(), 0);
  uint64_t before = testsupport::allocationsAndSlots();
  int steps = 0;
  while (s.world->getContactCount() == 0 && steps < 200) {
    before = testsupport::allocationsAndSlots();
    s.steps(1);
    ++steps;
  }
  ASSERT_EQ(s.world->getContactCount(), 1) << "the ball never reached the ground";
  EXPECT_GT(testsupport::allocationsAndSlots() - before, 0u) << "the step that made the contact";
}

}  // namespace
}  // namespace box2d_test
