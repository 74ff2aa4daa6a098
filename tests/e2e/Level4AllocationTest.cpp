// The packaged game's steady frames allocate nothing, upload no texture and
// stay within their draw calls: every scene in the order the game plays them,
// in one process, so that what a scene leaves behind (a pool, a table, a
// cache) shows in the frames of the next; and 300 whole frames of level "4"
// on the manual clock (the logic steps, the drawing, the render, the
// platform's libraries and the sound mixer, every allocator counted). Nor does
// any listener the game's scripts registered, called alone. And the counter
// these figures come from sees every allocator, the C library's and those of
// the libraries the program loads, and the slots the physics' pools hand out.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "Level4.h"
#include "behavior/Script.h"
#include "box2D/common/Slots.h"
#include "engine/Engine.h"
#include "graphics/transitions/Transition.h"
#include "platform/app/Application.h"
#include "platform/render/Renderer.h"
#include "support/AllocationsAndSlots.h"

namespace {

using com::tessary::Engine;

// The game from its start, for the whole process: the tests read it in the
// order they are written when they share a process.
playthrough::Level4& game() {
  static std::unique_ptr<playthrough::Level4> level = [] {
    setenv("PLATFORM_ASSET_ROOT", DD_GAME_ASSET_DIR, 1);
    return std::make_unique<playthrough::Level4>();
  }();
  return *level;
}

// The game with level "4" entered, once for the process.
playthrough::Level4& levelFour() {
  static playthrough::Level4& level = []() -> playthrough::Level4& {
    playthrough::Level4& l = game();
    l.enter();
    return l;
  }();
  return level;
}

struct SceneRow {
  const char* name;
  // The player walks right on the levels.
  bool walk;
  // The level a walk into this one comes from, which puts the player at its
  // left entrance, or null.
  const char* from;
  int warmFrames;
  int measuredFrames;
};
// A screen settles for more than a second, so that what it shows in turn (the
// title's blinking line) has shown once; the intro leaves for the title after
// 3.3 s and the game-over screen adds a line at 3 s. A level settles for 30
// frames: the player walking right meets an enemy about 1.5 s in, and a death
// starts the level again, settled anew and not measured. The measured frames
// are fewer than the benchmark's (bench/game), which keeps the test's cost
// small in both trees.
constexpr SceneRow kScenes[] = {{"intro", false, nullptr, 70, 60}, {"menu", false, nullptr, 70, 60},
                                {"tut", true, nullptr, 30, 70},    {"2", true, "tut", 30, 70},
                                {"3", true, "2", 30, 70},          {"4", true, "3", 30, 70},
                                {"gameover", false, nullptr, 70, 60}};
constexpr int kMaxDrawCalls = 150;

// Switches to the scene at a quiet point (the engine takes a switch only while
// no transition runs), with a new game's lives and time, and runs frames until
// that load of it is in and its entering transition has ended; then the
// player walks and the scene settles. A switch of the game's own as the scene
// comes in (a last life lost, an exit reached) runs its course and the scene
// is asked for again. Returns what went wrong, or an empty text.
std::string enterScene(playthrough::Run& run, const SceneRow& row) {
  run.release(SDLK_RIGHT);
  const int32_t id = com::tessary::behavior::Script::getIDForScene(row.name);
  const std::string scene = std::string("scene \"") + row.name + "\"";
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (!run.until([] { return !Engine::engine->isTransitioning(); }, 10000))
      return "no frame without a transition in 10 s before " + scene;
    Engine& e = *Engine::engine;
    e.gameAttributes->set("life", core::Dynamic(5.0));
    e.gameAttributes->set("TIMER", core::Dynamic(180.0));
    if (row.from) e.gameAttributes->set("provenienza", core::Dynamic(row.from));
    const core::Ref<core::IntMap> before = e.allActors;  // held: its address names the load before
    e.switchScene(id);
    if (!e.leave || e.sceneToEnter != id) return "the engine did not take the switch to " + scene;
    if (!run.until([&] { return Engine::engine->allActors.get() != before.get(); }, 10000))
      return scene + " did not load in 10 s";
    if (!run.until([] { return !Engine::engine->isTransitioning(); }, 10000))
      return scene + " loaded, but its transitions did not end in 10 s";
    if (run.sceneId() != id) continue;
    if (row.walk) run.press(SDLK_RIGHT);
    for (int i = 0; i < row.warmFrames; ++i) run.frame();
    return {};
  }
  return scene + " was left by a switch of the game's as it came in, five times";
}

struct SteadyFrames {
  int frames = 0;
  uint64_t allocations = 0;
  uint64_t uploads = 0;
  int maxDrawCalls = 0;
  std::vector<std::string> allocating;
  std::string failure;
};

// The scene entered and settled, then its measured frames. A steady frame is
// one of the load entered with no switch under way; a frame that asks for a
// switch, those of the leaving transition and the one that loads the scene
// again (the player died) are the switch's, and the scene is entered anew.
SteadyFrames playScene(playthrough::Run& run, const SceneRow& row) {
  SteadyFrames out;
  if (std::string why = enterScene(run, row); !why.empty()) {
    out.failure = why;
    return out;
  }
  core::Ref<core::IntMap> load = Engine::engine->allActors;
  platform::render::Renderer& renderer = run.app().renderer();
  for (int frame = 0; frame < row.measuredFrames; ++frame) {
    const uint64_t before = testsupport::allocationsAndSlots();
    const uint64_t uploadsBefore = renderer.textureUploadsTotal();
    run.frame();
    const uint64_t made = testsupport::allocationsAndSlots() - before;
    const bool reloaded = Engine::engine->allActors.get() != load.get();
    if (!reloaded && !Engine::engine->leave) {
      ++out.frames;
      out.allocations += made;
      if (made != 0) out.allocating.push_back("frame " + std::to_string(frame) + ": " + std::to_string(made));
      out.uploads += renderer.textureUploadsTotal() - uploadsBefore;
      out.maxDrawCalls = std::max(out.maxDrawCalls, renderer.stats().drawCalls);
      continue;
    }
    if (!reloaded) continue;
    if (std::string why = enterScene(run, row); !why.empty()) {
      out.failure = "after a restart: " + why;
      return out;
    }
    load = Engine::engine->allActors;
  }
  run.release(SDLK_RIGHT);
  return out;
}

TEST(Level4AllocationTest, EveryScenesSteadyFramesAllocateNothingInTheGamesOrder) {
  playthrough::Run& run = game().run;
  // The first round grows the pools and tables to their working size,
  // decodes the sounds the scenes play and builds the driver's programs; the
  // second is measured, each scene after the one the game plays before it.
  for (const SceneRow& row : kScenes) {
    const SteadyFrames warm = playScene(run, row);
    ASSERT_EQ(warm.failure, "") << row.name;
  }
  for (const SceneRow& row : kScenes) {
    SCOPED_TRACE(row.name);
    const SteadyFrames steady = playScene(run, row);
    ASSERT_EQ(steady.failure, "");
    // A scene whose frames were all a switch's measured nothing.
    EXPECT_GE(steady.frames, row.measuredFrames / 2);
    EXPECT_EQ(steady.allocations, 0u) << ::testing::PrintToString(steady.allocating);
    EXPECT_EQ(steady.uploads, 0u);
    EXPECT_GT(steady.maxDrawCalls, 0);
    EXPECT_LE(steady.maxDrawCalls, kMaxDrawCalls);
  }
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
