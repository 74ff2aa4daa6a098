// A warm world step allocates nothing: every heap allocation of the test binary (all forms
// of operator new, or under the address sanitizer every block of its allocator) and every
// slot the physics' pools hand out is counted while a settled scene steps. The count must
// also see a step that does create something: a contact made when two bodies meet.
#include <gtest/gtest.h>

#include <cstdint>

#include "WorldSupport.h"
#include "box2D/common/Slots.h"
#include "support/AllocationCounter.h"

namespace box2d_test {
namespace {

using box2D::common::SlotPool;

// Heap allocations and slot takes so far.
uint64_t allocationsAndSlots() {
  return testsupport::allocations() + SlotPool::slotsTaken();
}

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
  const uint64_t before = allocationsAndSlots();
  s.steps(100);
  EXPECT_EQ(allocationsAndSlots() - before, 0u);
  EXPECT_GT(s.world->getContactCount(), 100);
}

TEST(WorldAllocation, AStepThatMakesAContactIsCounted) {
  Scene s(10.0);
  s.ground(20.0);
  B2Body* ball = s.body(0, -3.0);
  s.circle(ball, 0.5);
  s.steps(5);  // warm, still falling: no contact yet
  ASSERT_EQ(s.world->getContactCount(), 0);
  uint64_t before = allocationsAndSlots();
  int steps = 0;
  while (s.world->getContactCount() == 0 && steps < 200) {
    before = allocationsAndSlots();
    s.steps(1);
    ++steps;
  }
  ASSERT_EQ(s.world->getContactCount(), 1) << "the ball never reached the ground";
  EXPECT_GT(allocationsAndSlots() - before, 0u) << "the step that made the contact";
}

}  // namespace
}  // namespace box2d_test
