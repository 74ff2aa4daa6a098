/*
 * Gives each test a running engine over freshly written game data and takes it apart afterwards.
 * SetUp loads the configuration, clears the statics, lets the test class extend the data set,
 * writes it and only then makes the root and the engine. Tests then drive that engine through
 * call, which finds a Script static by name, and steps, which advances logic time. TearDown cleans
 * up the engine before letting go of it and clears the statics again, so nothing carries over to
 * the next test.
 */
#include "ScriptFixture.h"

#include "core/Class.h"
#include "engine/Config.h"
#include "engine/Data.h"
#include "io/zrf/ZrfMusic.h"
#include "models/GameModel.h"
#include "models/SoundChannel.h"
#include "platform/net/UrlOpener.h"
#include "utils/motion/TweenManager.h"
#include "zrfwriter/ZrfWriter.h"

namespace scripttest {

namespace {
void resetAll() {
  Engine::resetStatics();
  Script::resetStatics();
  com::tessary::Data::resetStatics();
  com::tessary::models::GameModel::resetStatics();
  com::tessary::models::SoundChannel::resetStatics();
  com::tessary::utils::motion::TweenManager::resetStatics();
}
}  // namespace

void ScriptTest::SetUp() {
  com::tessary::Config::data = core::Dynamic();
  com::tessary::Config::loadFromString(
      R"({"stageWidth": 320, "stageHeight": 200, "initSceneID": 1, "physicsMode": "NORMAL_PHYSICS"})");
  resetAll();
  // The scene is set before describe runs, so a test class can add to it or replace it, and
  // whatever describe leaves is what gets written.
  set.scenes = {{1, "Level"}};
  describe(set);
  set.write();
  Universal::logicalWidth = 320;
  Universal::logicalHeight = 200;
  root = core::make<Universal>();
  engine = core::make<Engine>(root);
  Script::engine = engine.get();
  Engine::screenWidth = 320;
  Engine::screenHeight = 200;
  engine->lastTime = 0;
}

void ScriptTest::TearDown() {
  platform::net::setUrlOpener({});
  // The clean-up breaks the scene's cycles (actors and their layers and
  // listeners), as a scene switch does.
  if (engine) engine->cleanup();
  engine = nullptr;
  root = nullptr;
  resetAll();
}

core::Dynamic ScriptTest::call(const std::string& name, std::initializer_list<core::Dynamic> args) {
  const core::StaticMember* s = Script::staticClass().findStatic(core::Name(name));
  // A static that exists but is a variable has no function and throws here too.
  if (!s || !s->function) throw std::runtime_error("no static call " + name);
  std::vector<core::Dynamic> a(args);
  return s->function->call(a);
}

void ScriptTest::steps(int n) {
  // Each step is its own update of one step size, not one update with the whole time.
  for (int i = 0; i < n; ++i) engine->update(Engine::STEP_SIZE);
}

void ScriptTest::recordOpenedUrls() {
  platform::net::setUrlOpener([this](const std::string& url) {
    opened.push_back(url);
    return true;
  });
}

int ScriptTest::count(const std::string& line) const {
  int n = 0;
  // Only whole lines that are equal count; a line that merely contains the text does not.
  for (const auto& l : traces.lines) n += l == line;
  return n;
}

std::function<core::Dynamic(zrf::io::ZrfWriter&)> soundRecord(int32_t id, const std::string& name, int32_t atlas,
                                                              bool stream) {
  // Capturing by value copies the name, so the closure can run after the caller's string is gone.
  return [=](zrf::io::ZrfWriter& w) {
    auto r = core::make<com::tessary::io::zrf::ZrfMusic>(w);
    r->allocateNew();
    r->setId(id);
    r->setName(name);
    r->setAtlasID(atlas);
    r->setStream(stream);
    r->setVolume(100);
    r->setPan(0);
    return core::Dynamic(r);
  };
}

}  // namespace scripttest
