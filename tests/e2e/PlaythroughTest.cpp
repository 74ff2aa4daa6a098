// The game from the intro logo to the title again, played headless on the
// manual clock with a fixed seed; every stage is checked as it passes and
// screenshots of the run are written to <build>/playthrough/.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "Playthrough.h"

namespace {

TEST(PlaythroughTest, TheGamePlaysFromTheIntroToTheTitleAgain) {
  setenv("PLATFORM_ASSET_ROOT", DD_GAME_ASSET_DIR, 1);
  std::filesystem::create_directories(DD_PLAYTHROUGH_DIR);
  playthrough::Options options;
  options.screenshotDir = DD_PLAYTHROUGH_DIR;
  playthrough::Run run(options);
  const playthrough::Outcome outcome = run.loop();
  EXPECT_EQ(outcome, "");
  EXPECT_EQ(run.loops(), 1);
}

}  // namespace
