// The preloader: marked assets are read by later updates (the completion
// phase of the following frames), with progress after each and one completion.
#include <gtest/gtest.h>

#include "PlatformTestEnvironment.h"
#include "platform/assets/Assets.h"

namespace platform::test {
namespace {

TEST(Preloader, LoadsMarkedAssetsInLaterFramesAndCompletesOnce) {
  unsetenv("PLATFORM_ASSET_ROOT");
  assets::setRootPath(DD_PLATFORM_TEST_DATA);
  auto lib = core::make<assets::AssetLibrary>("default");
  lib->add("assets/graphics/red-2x2.png", {assets::AssetType::Image, 76, true});
  lib->add("assets/data/hello.txt", {assets::AssetType::Text, 9, false});
  lib->preload["assets/graphics/red-2x2.png"] = true;
  lib->preload["assets/data/hello.txt"] = true;
  lib->preload["assets/data/missing.txt"] = true;  // counts as loaded, logged
  app::Preloader pre;  // the application's own runs once per process
  std::vector<std::pair<int, int>> progress;
  int completions = 0;
  pre.onProgress.add([&](int loaded, int total) { progress.emplace_back(loaded, total); });
  pre.onComplete.add([&] { ++completions; });
  pre.addLibrary(lib);
  pre.load();
  EXPECT_TRUE(progress.empty());  // load() only schedules
  // The application runs update() in each frame's completion phase.
  pre.update();
  pre.update();
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(pre.complete());
  EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
  // The image marked for the cache was decoded into it.
  EXPECT_TRUE(assets::getBitmapData("assets/graphics/red-2x2.png"));
  pre.update();
  EXPECT_EQ(completions, 1);
  assets::setRootPath("");
}

}  // namespace
}  // namespace platform::test
