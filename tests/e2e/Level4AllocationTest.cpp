// Every listener the game's scripts registered in the packaged level "4",
// called after the level has warmed up, allocates nothing.

#include <gtest/gtest.h>

#include <cstdlib>

#include "Level4.h"
#include "support/AllocationCounter.h"

namespace {

TEST(Level4AllocationTest, TheScriptsListenersAllocateNothingOnceWarm) {
  setenv("PLATFORM_ASSET_ROOT", DD_GAME_ASSET_DIR, 1);
  playthrough::Level4 level;
  auto calls = level.listenerCalls();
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

}  // namespace
