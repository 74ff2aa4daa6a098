/*
 * Gives each test a fresh engine over two scenes, with helpers that paint bands, step a transition
 * by hand and read pixels back. The engine, data and tween state is static, so it is reset both
 * before and after a test. The application's root container outlives the test, so the root display
 * object is attached on the way in and detached on the way out.
 */
#include "EffectsFixture.h"

#include "GraphicsTestEnvironment.h"
#include "engine/Config.h"
#include "engine/Data.h"
#include "graphics/transitions/Transition.h"
#include "models/GameModel.h"
#include "platform/app/Application.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/render/Renderer.h"
#include "platform/sys/Random.h"
#include "utils/motion/TweenManager.h"

namespace effects_test {

using com::tessary::Config;

void EffectsTest::SetUp() {
  Config::data = core::Dynamic();
  Config::loadFromString(R"({"stageWidth": 960, "stageHeight": 600, "initSceneID": 1, "gameScale": 1.0,
    "scaleMode": "NO_SCALING", "scales": ["1x"], "physicsMode": "NORMAL_PHYSICS"})");
  Engine::resetStatics();
  com::tessary::Data::resetStatics();
  com::tessary::models::GameModel::resetStatics();
  com::tessary::utils::motion::TweenManager::resetStatics();
  set.scenes = {{1, "One"}, {2, "Two"}};
  set.write();
  // A fixed seed gives every test the same random sequence, whatever ran before it.
  platform::sys::seedRandom(24);
  root = core::make<Universal>();
  graphics_test::application().rootContainer()->addChild(root);
  engine = core::make<Engine>(root);
}

void EffectsTest::TearDown() {
  // TearDown also runs after a failed SetUp, so either reference may still be null here.
  if (engine) engine->clearShaders();
  if (root && root->parent()) root->parent()->removeChild(root.get());
  Engine::resetStatics();
  com::tessary::utils::motion::TweenManager::resetStatics();
  com::tessary::Data::resetStatics();
  com::tessary::models::GameModel::resetStatics();
  engine = nullptr;
  root = nullptr;
}

namespace {
void bands(Engine& e, const std::vector<uint32_t>& colors, bool vertical) {
  // This drops everything in the master, so a test adds its own children again afterwards.
  e.master->removeChildren();
  // A double keeps the divisions below fractional: 4 colours over 960 start at 0, 240, 480 and
  // 720, while 7 colours get fractional edges.
  const double n = static_cast<double>(colors.size());
  for (size_t i = 0; i < colors.size(); ++i) {
    auto band = core::make<platform::display::Shape>();
    band->graphics().beginFill(colors[i]);
    if (vertical)
      band->graphics().drawRect(i * kW / n, 0, kW / n, kH);
    else
      band->graphics().drawRect(0, i * kH / n, kW, kH / n);
    band->graphics().endFill();
    e.master->addChild(band);
  }
}
}  // namespace

void EffectsTest::verticalBands(const std::vector<uint32_t>& colors) {
  bands(*engine, colors, true);
}

void EffectsTest::horizontalBands(const std::vector<uint32_t>& colors) {
  bands(*engine, colors, false);
}

uint32_t EffectsTest::bandAt(const std::vector<uint32_t>& colors, int pos, int size) {
  // Position 480 of 960 with 4 colours gives index 2. The position must lie in 0 to size - 1, as
  // size itself would index past the end.
  return 0xFF000000u | colors[static_cast<size_t>(pos) * colors.size() / static_cast<size_t>(size)];
}

void EffectsTest::steps(com::tessary::graphics::transitions::Transition& t, int n) {
  for (int i = 0; i < n; ++i) {
    com::tessary::utils::motion::TweenManager::update(10);
    t.update(10);
  }
}

core::Ref<platform::display::BitmapData> EffectsTest::frame() {
  engine->draw();
  return render();
}

core::Ref<platform::display::BitmapData> EffectsTest::render() {
  return graphics_test::renderStage();
}

}  // namespace effects_test
