// A warm world step allocates nothing: every allocation of the test binary is counted
// while a settled scene steps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "WorldSupport.h"

namespace {
size_t g_allocations = 0;
}

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t n) {
  ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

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
  const size_t before = g_allocations;
  s.steps(100);
  EXPECT_EQ(g_allocations - before, 0u);
  EXPECT_GT(s.world->getContactCount(), 100);
}

}  // namespace
}  // namespace box2d_test
