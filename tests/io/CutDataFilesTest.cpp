// Each packaged data file cut short, to its 24 header bytes and to half its
// size, in a copy of the packaged tree: the loader refuses it where the game
// reads it, naming the file with the cause, instead of taking the bytes past
// the cut as records of zeros (an empty title, a scene without its layers).
// The four shared files are refused at start-up, a scene's file when the
// scene loads.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/Trace.h"
#include "engine/Data.h"
#include "engine/DataLoadError.h"
#include "engine/Engine.h"
#include "models/GameModel.h"
#include "models/Scene.h"
#include "models/actor/Animation.h"
#include "platform/assets/Assets.h"
#include "platform/media/Mixer.h"
#include "utils/LazyIntMap.h"

namespace {

namespace fs = std::filesystem;
using com::tessary::Data;
using com::tessary::DataLoadError;
using com::tessary::models::GameModel;

void resetLoader() {
  Data::resetStatics();
  GameModel::resetStatics();
  com::tessary::models::actor::Animation::resetStatics();
}

class CutDataFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("dd-cut-data-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::copy(DD_GAME_ASSET_DIR, root_, fs::copy_options::recursive);
    platform::media::Mixer::setManual(true);
    platform::assets::setRootPath(root_.string());
    com::tessary::Engine::SCALE = 1;
    com::tessary::Engine::IMG_BASE = "1x";
    core::setTraceSink([](const std::string&, const core::TracePos&) {});
    resetLoader();
  }
  void TearDown() override {
    resetLoader();
    core::setTraceSink({});
    com::tessary::Engine::IMG_BASE.clear();
    platform::media::Mixer::shutdown();
    fs::remove_all(root_);
  }

  // Where the load stopped: "start-up", "scene <id>", or "" when everything
  // loaded; the error it stopped with.
  struct Stop {
    std::string stage;
    std::optional<DataLoadError> error;
  };

  // What the game reads: the loader and the model at start-up, the scene
  // list, then every resource and behaviour and every scene in its turn.
  static Stop playThroughTheData() {
    resetLoader();
    Stop stop{"start-up", {}};
    try {
      Data& data = Data::get();
      GameModel& model = GameModel::get();
      model.loadScenes();
      stop.stage = "resources";
      for (const auto& [id, address] : *data.resourceLookup) data.resources->get(id);
      for (const auto& [id, address] : *data.behaviorLookup) data.behaviors->get(id);
      for (const auto& [id, value] : *model.scenes) {
        stop.stage = "scene " + std::to_string(id);
        auto* scene = value.as<com::tessary::models::Scene>();
        scene->load();
        scene->unload();
      }
      stop.stage.clear();
    } catch (const DataLoadError& e) {
      stop.error = e;
    }
    resetLoader();
    return stop;
  }

  std::vector<uint8_t> bytesOf(const std::string& file) const {
    std::ifstream in(root_ / file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void write(const std::string& file, const std::vector<uint8_t>& bytes) const {
    std::ofstream(root_ / file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  fs::path root_;
};

TEST_F(CutDataFiles, EachPackagedFileCutShortIsRefusedWhereItIsReadNamingTheFile) {
  // The intact tree loads whole: what follows is the cut's doing.
  const Stop intact = playThroughTheData();
  ASSERT_FALSE(intact.error) << intact.error->describe();
  ASSERT_EQ(intact.stage, "");

  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(root_ / "assets/data"))
    if (entry.path().extension() == ".zrf")
      files.push_back("assets/data/" + entry.path().filename().string());
  std::sort(files.begin(), files.end());
  ASSERT_EQ(files.size(), 11u) << "the game, the scene list, the resources, the behaviours and 7 scenes";

  for (const std::string& file : files) {
    const std::vector<uint8_t> whole = bytesOf(file);
    ASSERT_GT(whole.size(), 48u) << file;
    const bool scene = file.find("/scene-") != std::string::npos;
    const std::string id =
        scene ? file.substr(file.find("scene-") + 6, file.size() - file.find("scene-") - 10) : "";
    for (size_t cut : {size_t{24}, whole.size() / 2}) {
      SCOPED_TRACE(file + " cut to " + std::to_string(cut) + " of " + std::to_string(whole.size()) +
                   " bytes");
      write(file, std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)));
      const Stop stop = playThroughTheData();
      if (!stop.error) {
        ADD_FAILURE() << "loaded whole";
        continue;
      }
      EXPECT_EQ(stop.stage, scene ? "scene " + id : "start-up");
      EXPECT_EQ(stop.error->file(), file);
      // What the program's entry prints on standard error.
      EXPECT_EQ(stop.error->describe().rfind(file + ": Can't read zrf. ", 0), 0u) << stop.error->describe();
    }
    write(file, whole);
  }
}

}  // namespace
