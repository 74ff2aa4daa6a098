// The packaged level "4" allocates nothing once warm: neither 300 whole frames
// of it on the manual clock (the logic steps, the drawing, the render, the
// platform's libraries and the sound mixer, every allocator counted) nor any
// listener the game's scripts registered, called alone. And the counter these
// figures come from sees every allocator, the C library's and those of the
// libraries the program loads.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "Level4.h"
#include "box2D/common/Slots.h"
#include "engine/Engine.h"
#include "graphics/transitions/Transition.h"
#include "support/AllocationsAndSlots.h"

namespace {

using com::tessary::Engine;

// The level, entered once for the process: the frames test and the listeners
// test read it in that order when they share a process.
playthrough::Level4& levelFour() {
  static std::unique_ptr<playthrough::Level4> level = [] {
    setenv("PLATFORM_ASSET_ROOT", DD_GAME_ASSET_DIR, 1);
    return std::make_unique<playthrough::Level4>();
  }();
  return *level;
}

TEST(Level4AllocationTest, ThreeHundredSteadyFramesAllocateNothing) {
  playthrough::Level4& level = levelFour();
  playthrough::Run& run = level.run;
  ASSERT_EQ(run.sceneName(), "4");
  // The player stands where the walk in left it, so that no creature's hit or
  // exit switches the scene; the creatures go on with their rounds. The warm
  // frames let the pools, tables and the driver's programs grow to what the
  // level needs: the spiders' rounds reach their most tasks at once about 9 s
  // in, and nothing allocates after that.
  run.release(SDLK_RIGHT);
  run.frames(15000);
  ASSERT_EQ(run.sceneName(), "4");
  ASSERT_FALSE(Engine::engine->isTransitioning());
  const core::Ref<core::IntMap> actors = Engine::engine->allActors;  // held: its address names this load
  const double life = run.number("life");
  std::vector<std::string> allocating;
  uint64_t total = 0;
  for (int frame = 0; frame < 300; ++frame) {
    const uint64_t before = testsupport::allocationsAndSlots();
    run.frame();
    const uint64_t made = testsupport::allocationsAndSlots() - before;
    if (made != 0) allocating.push_back("frame " + std::to_string(frame) + ": " + std::to_string(made));
    total += made;
  }
  // Steady: the same load of the level, no switch begun, no life lost.
  EXPECT_EQ(Engine::engine->allActors.get(), actors.get());
  EXPECT_FALSE(Engine::engine->leave && Engine::engine->leave->isActive());
  EXPECT_EQ(run.number("life"), life);
  EXPECT_EQ(total, 0u) << ::testing::PrintToString(allocating);
}

TEST(Level4AllocationTest, TheScriptsListenersAllocateNothingOnceWarm) {
  auto calls = levelFour().listenerCalls();
  // The bar drawer, the player's nine update listeners and the creatures'
  // nine update, drawing and contact listeners.
  ASSERT_GE(calls.size(), 19u);
  for (int warm = 0; warm < 3; ++warm)
    for (auto& call : calls) call();
  for (size_t i = 0; i < calls.size(); ++i) {
    const uint64_t before = testsupport::allocations();
    calls[i]();
    EXPECT_EQ(testsupport::allocations() - before, 0u) << "listener " << i;
  }
}

// Called through volatile pointers, so that the compiler cannot see which
// allocator is called and leave out a block it never reads.
void* (*volatile g_malloc)(size_t) = std::malloc;
void* (*volatile g_calloc)(size_t, size_t) = std::calloc;
void* (*volatile g_realloc)(void*, size_t) = std::realloc;
void* (*volatile g_alignedAlloc)(size_t, size_t) = std::aligned_alloc;
int (*volatile g_posixMemalign)(void**, size_t, size_t) = posix_memalign;
char* (*volatile g_strdup)(const char*) = strdup;
void* (*volatile g_sdlMalloc)(size_t) = SDL_malloc;

TEST(Level4AllocationTest, EveryAllocatorInsideACountedRegionIsCounted) {
  struct Case {
    const char* name;
    void* (*allocate)();
  };
  static void* grown = nullptr;
  const Case cases[] = {
      {"malloc", [] { return g_malloc(24); }},
      {"calloc", [] { return g_calloc(3, 8); }},
      {"realloc of nothing", [] { return g_realloc(nullptr, 24); }},
      {"realloc to a larger block", [] { return grown = g_realloc(grown, 4096); }},
      {"aligned_alloc", [] { return g_alignedAlloc(64, 128); }},
      {"posix_memalign",
       [] {
         void* p = nullptr;
         return g_posixMemalign(&p, 64, 100) == 0 ? p : nullptr;
       }},
      {"strdup, inside the C library", [] { return static_cast<void*>(g_strdup("a text of the test")); }},
      {"SDL_malloc, inside a library the program loads", [] { return g_sdlMalloc(24); }},
      {"operator new", [] { return ::operator new(24); }},
  };
  grown = g_malloc(8);
  for (const Case& c : cases) {
    const uint64_t before = testsupport::allocations();
    void* p = c.allocate();
    const uint64_t counted = testsupport::allocations() - before;
    ASSERT_NE(p, nullptr) << c.name;
    EXPECT_EQ(counted, 1u) << c.name;
    if (p == grown) continue;  // freed below, after its growth
    if (std::strcmp(c.name, "operator new") == 0)
      ::operator delete(p);
    else
      std::free(p);
  }
  std::free(grown);
  // Freeing is no allocation.
  void* p = g_malloc(24);
  const uint64_t before = testsupport::allocations();
  std::free(p);
  EXPECT_EQ(testsupport::allocations() - before, 0u);
}

}  // namespace
