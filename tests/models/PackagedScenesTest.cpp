// The seven packaged scenes through the real frame loop with the shipped
// configuration (tracing on): each loads with no trace but the switches, the
// atlas lines and the behaviours without a script yet, and draws its
// gradient, its backgrounds and its tiles. Each first screen is written to
// <build>/screenshots/scene-<id>-<name>.png for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../platform/PlatformTestEnvironment.h"
#include "app/registerAllClasses.h"
#include "core/Trace.h"
#include "engine/Config.h"
#include "engine/Engine.h"
#include "graphics/transitions/Transition.h"
#include "engine/Universal.h"
#include "models/GameModel.h"
#include "models/Scene.h"
#include "models/scene/Layer.h"
#include "models/scene/TileLayer.h"
#include "models/scene/layers/BackgroundLayer.h"
#include "platform/assets/Assets.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/sys/Timer.h"

namespace {

using com::tessary::Config;
using com::tessary::Engine;
using platform::display::BitmapData;

std::string shippedConfig() {
  std::ifstream in(DD_SHIPPED_CONFIG);
  std::stringstream text;
  text << in.rdbuf();
  std::string config = text.str();
  const std::string release = "\"releaseMode\": true";
  if (auto at = config.find(release); at != std::string::npos) config.replace(at, release.size(), "\"releaseMode\": false");
  return config;
}

bool expectedTrace(const std::string& line) {
  for (const char* prefix : {"Switching to scene ", "Load Atlas: ", "Unload Atlas: ", "Could not init Behavior: "})
    if (line.rfind(prefix, 0) == 0) return true;
  return false;
}

// Whether any pixel of the two frames differs.
bool differ(const BitmapData& a, const BitmapData& b) {
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.getPixel32(x, y) != b.getPixel32(x, y)) return true;
  return false;
}

TEST(PackagedScenes, EachLoadsAndDrawsItsGradientBackgroundsAndTiles) {
  registerAllClasses();
  platform::assets::setRootPath(DD_GAME_ASSET_DIR);
  // The manual clock: the frames' times and the scene loads' start times
  // come from one source, so every frame runs its logic steps.
  platform::sys::setManualClock(true);
  platform::sys::setTime(0);
  Config::data = core::Dynamic();
  Config::loadFromString(shippedConfig());
  Universal::logicalWidth = 320;
  Universal::logicalHeight = 200;
  auto root = core::make<Universal>();
  platform::test::stage().addChild(root);
  auto engine = core::make<Engine>(root);
  // The screen set-up's lines come before: the scenes' traces are counted.
  std::vector<std::string> traces;
  core::setTraceEnabled(true);
  core::setTraceSink([&](const std::string& text, const core::TracePos&) { traces.push_back(text); });
  // The game area on the stage: the root's scale and place.
  const double scale = root->scaleX();
  const int left = static_cast<int>(root->x()), top = static_cast<int>(root->y());
  const int width = static_cast<int>(320 * scale), height = static_cast<int>(200 * scale);
  const std::filesystem::path shots = DD_SCREENSHOT_DIR;
  std::filesystem::create_directories(shots);
  auto nextFrame = [&] {
    platform::sys::advanceTime(16);
    engine->frame(platform::sys::getTimer());
  };
  auto& scenes = *com::tessary::models::GameModel::get().scenes;
  for (auto& [id, value] : scenes) {
    auto* scene = value.as<com::tessary::models::Scene>();
    SCOPED_TRACE(scene->name);
    engine->switchScene(id);
    for (int i = 0; i < 3; ++i) nextFrame();
    ASSERT_TRUE(engine->scene);
    ASSERT_EQ(engine->scene->ID, id);
    const bool level = engine->scene->sceneWidth > 320;
    if (level) engine->moveCamera(77, 281);
    nextFrame();
    auto frame = platform::test::renderStage();
    {
      auto png = frame->encodePng(frame->rect());
      std::ofstream out(shots / ("scene-" + std::to_string(id) + "-" + scene->name + ".png"), std::ios::binary);
      out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    // Without the scene's layers the gradient shows: its top and bottom rows.
    engine->master->setVisible(false);
    auto bare = platform::test::renderStage();
    engine->master->setVisible(true);
    EXPECT_TRUE(platform::test::near(bare->getPixel32(left + width / 2, top), 0xFF3B1F5C, 2))
        << platform::test::hex(bare->getPixel32(left + width / 2, top));
    EXPECT_TRUE(platform::test::near(bare->getPixel32(left + width / 2, top + height - 1), 0xFFF08A5D, 2))
        << platform::test::hex(bare->getPixel32(left + width / 2, top + height - 1));
    if (!level) continue;
    // Hiding the tile layers changes the floor cell; hiding the backgrounds
    // changes the picture.
    const int floorY = top + static_cast<int>((19 * 16 + 8 - engine->cameraY) * scale);
    const int floorX = left + static_cast<int>((5 * 16 + 8 - engine->cameraX) * scale);
    const uint32_t floor = frame->getPixel32(floorX, floorY);
    for (const core::Dynamic& d : engine->interactiveLayers->items())
      if (auto* l = d.as<com::tessary::models::scene::Layer>(); l && l->tiles) l->tiles->setVisible(false);
    auto noTiles = platform::test::renderStage();
    EXPECT_NE(noTiles->getPixel32(floorX, floorY), floor);
    for (const core::Dynamic& d : engine->interactiveLayers->items())
      if (auto* l = d.as<com::tessary::models::scene::Layer>(); l && l->tiles) l->tiles->setVisible(true);
    for (const core::Dynamic& d : engine->backgroundLayers->items())
      if (auto* b = d.as<com::tessary::models::scene::layers::BackgroundLayer>()) b->setVisible(false);
    auto noBackgrounds = platform::test::renderStage();
    EXPECT_TRUE(differ(*frame, *noBackgrounds));
    for (const core::Dynamic& d : engine->backgroundLayers->items())
      if (auto* b = d.as<com::tessary::models::scene::layers::BackgroundLayer>()) b->setVisible(true);
  }
  for (const std::string& line : traces) EXPECT_TRUE(expectedTrace(line)) << line;
  core::setTraceSink({});
  platform::test::clearStage();
  platform::sys::setManualClock(false);
}

}  // namespace
