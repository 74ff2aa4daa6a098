// The game from the intro logo to the title again, played headless on the
// manual clock with a fixed seed; every stage is checked as it passes and
// screenshots of the run are written to <build>/playthrough/ (in the
// sanitizer tree; the optimised tree's soak plays the checked loop there). Over a tutorial
// whose scene file is damaged, the route stops at the tutorial's stage with
// what went wrong. The game's statics live once per process, so each case
// wants a process of its own, as CTest gives it (one a case, or one a shard
// of at most one case here).

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "Playthrough.h"
#include "io/zrf/RecordClasses.h"
#include "io/zrf/Typedefs.h"
#include "io/zrf/scene/ZrfActorInstance.h"
#include "io/zrf/scene/ZrfScene.h"
#include "zrf/io/ZrfList.h"
#include "zrf/io/ZrfReader.h"
#include "zrf/registerClasses.h"

namespace {

namespace fs = std::filesystem;

// Where the soak runs in CI (the optimised tree) its four checked loops play
// this one four times over, so the case is built in the other tree only.
#ifndef DD_THE_SOAK_PLAYS_THE_LOOP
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
#endif

// The packaged tree copied to a scratch folder, with the tutorial's scene
// file (scene 5) replaced by what `alter` makes of its bytes; the asset root
// while it lives.
class TreeWithTutorial {
 public:
  static constexpr const char* kFile = "assets/data/scene-5.zrf";

  explicit TreeWithTutorial(const std::function<void(std::vector<uint8_t>&)>& alter)
      : root_(fs::temp_directory_path() / ("dd-playthrough-tree-" + std::to_string(::getpid()))) {
    fs::remove_all(root_);
    fs::copy(DD_GAME_ASSET_DIR, root_, fs::copy_options::recursive);
    std::ifstream in(root_ / kFile, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    alter(bytes);
    std::ofstream(root_ / kFile, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    setenv("PLATFORM_ASSET_ROOT", root_.c_str(), 1);
  }
  ~TreeWithTutorial() { fs::remove_all(root_); }

 private:
  fs::path root_;
};

// The route as the soak follows it, unchecked: the stages' own checks would
// not let it reach what only an unchecked run dereferenced.
playthrough::Outcome playUnchecked() {
  playthrough::Options options;
  options.check = false;
  playthrough::Run run(options);
  return run.loop();
}

TEST(PlaythroughTest, ARefusedSceneFileFailsTheStageThatLoadsIt) {
  TreeWithTutorial tree([](std::vector<uint8_t>& bytes) { bytes.clear(); });
  const playthrough::Outcome outcome = playUnchecked();
  EXPECT_EQ(outcome.rfind("stage \"tut\"", 0), 0u) << outcome;
  EXPECT_NE(outcome.find("Error : Can't read zrf. Wrong version. (assets/data/scene-5.zrf: "), std::string::npos)
      << outcome;
}

TEST(PlaythroughTest, ATutorialWithoutItsPlayerFailsItsStage) {
  TreeWithTutorial tree([](std::vector<uint8_t>& bytes) {
    // The player's instance (the one in the players' group) gives its place
    // to the last instance, and the list loses its last element.
    namespace rz = com::tessary::io::zrf;
    zrf::registerClasses();
    rz::registerClasses();
    auto reader = core::make<zrf::io::ZrfReader>(rz::Typedefs::get(), false, true);
    reader->readData(bytes);
    auto scene = reader->getRoot().asRef<rz::scene::ZrfScene>();
    ASSERT_TRUE(scene);
    zrf::io::ZrfList& instances = scene->getActorInstances();
    const int32_t n = instances.length();
    const auto size = static_cast<size_t>(instances.getElementSize());
    const auto first = static_cast<size_t>(instances.elementAddress);
    int32_t players = 0;
    size_t player = 0;
    for (int32_t i = 0; i < n; ++i) {
      const auto at = static_cast<size_t>(instances.elementAddress);
      if (instances.getNext<rz::scene::ZrfActorInstance>().getGroupID() == 0) ++players, player = at;
    }
    ASSERT_EQ(players, 1);
    const size_t last = first + static_cast<size_t>(n - 1) * size;
    std::copy(bytes.begin() + static_cast<std::ptrdiff_t>(last),
              bytes.begin() + static_cast<std::ptrdiff_t>(last + size),
              bytes.begin() + static_cast<std::ptrdiff_t>(player));
    const auto count = static_cast<uint32_t>(n - 1);
    const size_t header = first - 8;
    for (size_t k = 0; k < 4; ++k) bytes[header + k] = static_cast<uint8_t>(count >> (24 - 8 * k));
  });
  const playthrough::Outcome outcome = playUnchecked();
  EXPECT_EQ(outcome.rfind("stage \"tut\"", 0), 0u) << outcome;
  EXPECT_NE(outcome.find("the tutorial has no player"), std::string::npos) << outcome;
}

}  // namespace
