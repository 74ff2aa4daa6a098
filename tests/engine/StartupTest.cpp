// The program started in process through its library-style entry, over its
// own embedded configuration (release mode off) on the manual clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>

#include "EngineFakes.h"
#include "TraceCapture.h"
#include "app/ApplicationMain.h"
#include "app/ManifestResources.h"
#include "app/registerAllClasses.h"
#include "core/Reflect.h"
#include "core/ThrownString.h"
#include "engine/Config.h"
#include "engine/Data.h"
#include "engine/DataLoadError.h"
#include "engine/Engine.h"
#include "engine/Universal.h"
#include "io/zrf/actortype/ZrfAnimation.h"
#include "io/zrf/actortype/ZrfSprite.h"
#include "graphics/BitmapWrapper.h"
#include "graphics/G.h"
#include "graphics/Scale.h"
#include "graphics/ScaleMode.h"
#include "graphics/fonts/BitmapFont.h"
#include "input/Input.h"
#include "input/Joystick.h"
#include "models/Actor.h"
#include "models/Font.h"
#include "models/GameModel.h"
#include "models/SoundChannel.h"
#include "models/actor/Animation.h"
#include "models/actor/Collision.h"
#include "models/actor/CollisionPoint.h"
#include "models/collision/CollisionInfo.h"
#include "models/actor/Sprite.h"
#include "models/scene/TileLayer.h"
#include "platform/display/BitmapData.h"
#include "platform/text/StatsOverlay.h"
#include "utils/LazyIntMap.h"
#include "utils/Utils.h"
#include "utils/motion/Easing.h"
#include "utils/motion/TweenFloat.h"
#include "utils/motion/TweenManager.h"
#include "zrf/io/ZrfList.h"
#include "zrfwriter/ZrfWriter.h"
#include "platform/app/Application.h"
#include "platform/app/Window.h"
#include "platform/app/WindowObject.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/display/Stage.h"
#include "platform/sys/Timer.h"
#include "scripts/TessaryPreloader.h"
#include "support/ByNameRows.h"

namespace {

using com::tessary::Engine;
namespace za = com::tessary::io::zrf::actortype;

// A sprite of one 2 x 2 frame, loaded in every scene, with its strip at the
// asset scales 1 and 2.
std::function<core::Dynamic(zrf::io::ZrfWriter&)> oneFrameSprite(int32_t id) {
  // The id is captured by value because the writer function is stored in the data set and runs
  // after this call has returned.
  return [id](zrf::io::ZrfWriter& w) {
    auto r = core::make<za::ZrfSprite>(w);
    r->allocateNew();
    r->setId(id);
    // Must match the atlas entry 4 in SetUpTestSuite, which in turn lists this sprite's id.
    r->setAtlasID(4);
    r->setName("Dot");
    r->setReadableImages(true);
    auto& anim = r->createAnimations(1).getNext<za::ZrfAnimation>();
    // Sizes are in game units, so one frame of 2 x 2 needs a strip of 2 x 2 pixels at 1x and 4 x 4
    // at 2x.
    anim.setWidth(2);
    anim.setHeight(2);
    anim.setNumFrames(1);
    anim.setAcross(1);
    anim.setDown(1);
    return core::Dynamic(r);
  };
}

// A square of a single colour. Its size is what matters: the tests tell the 1x strip from the 2x
// strip by the frame width alone.
std::vector<uint8_t> png(int size) {
  auto image = platform::display::BitmapData::create(size, size, true, 0xFFFF0000u);
  return image->encodePng(image->rect());
}

// Both are made once in SetUpTestSuite and used by every test after it. The traces pile up from
// launch onwards, so a test that cares about one action clears the lines or notes their number
// first.
gamedata::DataSet* gData = nullptr;
engine_test::TraceCapture* gTraces = nullptr;

// One running program serves the whole suite, so window, configuration and engine carry over from
// test to test. A test that changes them puts them back, and the order in the source matters: the
// start-up traces are read before any test clears them, and the test that breaks the frame loop
// comes last.
class Startup : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The desktop size is always overwritten, since the full screen tests count on 1920 x 1080.
    // The two SDL drivers below are only defaults: the last argument 0 keeps a value that the
    // environment already has.
    setenv("PLATFORM_DESKTOP_SIZE", "1920x1080", 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    registerAllClasses();
    // The engine data set with a sprite, and the manifest, as the asset tree.
    gData = new gamedata::DataSet();
    // Atlas 4 holds sprite 20; both numbers have to agree with the sprite record written by the
    // next line.
    gData->atlases = {{4, "Everywhere", true, {20}}};
    gData->resources = {oneFrameSprite(20)};
    engine_test::writeEngineDataSet(*gData);
    // Lists the assets by id, with the sprite strip under both scale folders, so that the switch
    // to 2x in the full screen test finds its image.
    gData->writeText("manifest/default.json", R"({"name": "default", "assets": [
      {"id": "assets/data/game.zrf", "type": "BINARY"}, {"id": "assets/data/scenes.zrf", "type": "BINARY"},
      {"id": "assets/data/resources.zrf", "type": "BINARY"}, {"id": "assets/data/behaviors.zrf", "type": "BINARY"},
      {"id": "assets/data/scene-3.zrf", "type": "BINARY"}, {"id": "assets/data/scene-6.zrf", "type": "BINARY"},
      {"id": "assets/data/scene-7.zrf", "type": "BINARY"},
      {"id": "assets/graphics/1x/sprite-20-0.png", "type": "IMAGE"},
      {"id": "assets/graphics/2x/sprite-20-0.png", "type": "IMAGE"}]})");
    gData->writeFile("assets/graphics/1x/sprite-20-0.png", png(2));
    gData->writeFile("assets/graphics/2x/sprite-20-0.png", png(4));
    // Set before launch, so that the program looks for its assets in the temporary tree from the
    // start. setenv copies the string, so the short-lived root is no problem.
    setenv("PLATFORM_ASSET_ROOT", gData->root().c_str(), 1);
    // From here time moves only when a test steps the program, which makes frame counts and timer
    // values exact.
    platform::sys::setManualClock(true);
    // Created before launch because the first screen set-up happens inside it, and its lines are
    // what ScreenSetUpTracesInOrder reads.
    gTraces = new engine_test::TraceCapture();
    ApplicationMain::launch();
  }

  // Valid only once launch has created the application.
  static platform::app::Application& app() { return *ApplicationMain::app; }

  // Steps frames until the engine exists (the preloader completes first).
  static void runUntilEngine() {
    // Does nothing when the engine is already there, so any test can call it and also run alone.
    // The limit of ten frames turns a start that never finishes into a failed assertion instead of
    // an endless loop.
    for (int i = 0; i < 10 && !Engine::engine; ++i) app().step(15);
  }
};

// The expected lines must appear in this order, but others may stand between them, such as the
// height after the width.
TEST_F(Startup, ScreenSetUpTracesInOrder) {
  const std::vector<std::string> expected{"initScreen",        "Game Width: 320",        "Game Scale: 3",
                                          "Window Width: 960", "Scale Mode: NO_SCALING", "Asset Scale: 1x",
                                          "Logical Width: 320", "Scale X: 3"};
  auto it = gTraces->lines.begin();
  for (const auto& line : expected) {
    // Each search starts at the line found last, so a line that appears only earlier in the list
    // counts as missing.
    it = std::find(it, gTraces->lines.end(), line);
    ASSERT_NE(it, gTraces->lines.end()) << line;
  }
  ASSERT_NE(app().window(), nullptr);
  EXPECT_EQ(app().window()->width(), 960);
  EXPECT_EQ(app().window()->height(), 600);
  EXPECT_EQ(app().window()->title(), "Dusk and Dunes");
}

// A game width of 0 asks for no window width: the window keeps its size
// rather than shrinking to a sliver.
TEST_F(Startup, AGameWidthOfNoneLeavesTheWindowAsItIs) {
  ASSERT_TRUE(ApplicationMain::universal);
  const int32_t width = com::tessary::Config::stageWidth;
  // The width product becomes 0 x 3 = 0 while the height still asks for 200 x 3 = 600.
  com::tessary::Config::stageWidth = 0;
  ApplicationMain::universal->initScreen(false);
  EXPECT_EQ(app().window()->width(), 960);
  EXPECT_EQ(app().window()->height(), 600);
  // The configuration is shared by the suite, so the width goes back and the screen is set up
  // again; otherwise later tests would run with a game width of 0.
  com::tessary::Config::stageWidth = width;
  ApplicationMain::universal->initScreen(false);
  EXPECT_EQ(app().window()->width(), 960);
}

TEST_F(Startup, TheWindowHasTheGamesAttributesAndStartUpSettingsOverrideThem) {
  const platform::app::WindowAttributes& made = app().window()->attributes();
  EXPECT_FALSE(made.allowHighDPI);
  EXPECT_FALSE(made.alwaysOnTop);
  EXPECT_TRUE(made.element.isNull());
  ASSERT_TRUE(made.parameters.as<core::StringMap>());
  EXPECT_EQ(made.parameters.as<core::StringMap>()->size(), 0u);
  EXPECT_EQ(made.frameRate, 65);
  EXPECT_FALSE(made.x || made.y);
  EXPECT_TRUE(made.context.vsync);
  EXPECT_EQ(made.context.antialiasing, 0);
  // Asks SDL itself, so the check covers the window as it was created and not just the recorded
  // attributes.
  const Uint32 flags = SDL_GetWindowFlags(app().window()->sdlWindow());
  EXPECT_FALSE(flags & SDL_WINDOW_ALLOW_HIGHDPI);
  EXPECT_FALSE(flags & SDL_WINDOW_ALWAYS_ON_TOP);

  // Window attributes first, then context attributes; other names are ignored.
  auto parameters = core::make<core::StringMap>();
  parameters->set("a", core::Dynamic(1));
  auto settings = core::make<core::StringMap>();
  // One flat map mixes window names, a context name (vsync) and a name that is neither (rootPath).
  // The height is left out and keeps the game's 600.
  settings->set("width", core::Dynamic(800));
  settings->set("vsync", core::Dynamic(false));
  settings->set("allowHighDPI", core::Dynamic(true));
  settings->set("alwaysOnTop", core::Dynamic(true));
  settings->set("element", core::Dynamic("canvas"));
  settings->set("parameters", core::Dynamic(parameters));
  settings->set("rootPath", core::Dynamic("elsewhere/"));
  platform::app::WindowAttributes set = ApplicationMain::windowAttributes(core::Dynamic(settings));
  EXPECT_EQ(set.width, 800);
  EXPECT_EQ(set.height, 600);
  EXPECT_FALSE(set.context.vsync);
  EXPECT_TRUE(set.context.stencil);
  EXPECT_TRUE(set.allowHighDPI);
  EXPECT_TRUE(set.alwaysOnTop);
  EXPECT_EQ(set.element.toString(), "canvas");
  // The very object that was passed in, not a copy of it.
  EXPECT_EQ(set.parameters.asObject(), parameters.get());
  EXPECT_EQ(set.title, "Dusk and Dunes");

  // A context given whole replaces the game's: what it leaves out is the
  // platform's default (no vsync), not the game's choice.
  auto context = core::make<core::StringMap>();
  context->set("stencil", core::Dynamic(false));
  context->set("antialiasing", core::Dynamic(4));
  auto whole = core::make<core::StringMap>();
  whole->set("context", core::Dynamic(context));
  platform::app::WindowAttributes replaced = ApplicationMain::windowAttributes(core::Dynamic(whole));
  EXPECT_FALSE(replaced.context.stencil);
  EXPECT_EQ(replaced.context.antialiasing, 4);
  EXPECT_FALSE(replaced.context.vsync);
  EXPECT_TRUE(replaced.context.depth);
  // Only the context was given, so the window's own attributes stay the game's.
  EXPECT_EQ(replaced.width, 960);

  // The two flags reach the window system. A second window takes the GL
  // context over, so the test's own is made current again afterwards.
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  SDL_GLContext current = SDL_GL_GetCurrentContext();
  {
    // The inner block destroys this window before the saved context is made current again below.
    platform::app::Window other(app(), set);
    const Uint32 otherFlags = SDL_GetWindowFlags(other.sdlWindow());
    EXPECT_TRUE(otherFlags & SDL_WINDOW_ALLOW_HIGHDPI);
    EXPECT_TRUE(otherFlags & SDL_WINDOW_ALWAYS_ON_TOP);
  }
  // The rest of the suite draws through the program's window, so going on without its context
  // would make every later failure misleading.
  ASSERT_EQ(SDL_GL_MakeCurrent(window, current), 0) << SDL_GetError();
}

// The window as scripts reach it, over the program's own window.
TEST_F(Startup, TheWindowObjectsMembersWorkByName) {
  const char* const w = "platform.app.Window";
  // Each row names a member and how it can be used by name. The resize row asks for 960 x 600, the
  // size the window already has, so the walk leaves the shared window as it was.
  const std::vector<bynamerows::Row> rows = {
      {w, "width", bynamerows::Kind::Read},
      {w, "height", bynamerows::Kind::Read},
      {w, "minimized", bynamerows::Kind::Read},
      {w, "fullscreen", bynamerows::Kind::ReadWrite},
      {w, "title", bynamerows::Kind::ReadWrite},
      {w, "onRestore", bynamerows::Kind::Read},
      {w, "onMaximize", bynamerows::Kind::Read},
      {w, "onFullscreen", bynamerows::Kind::Read},
      {w, "resize", bynamerows::Kind::Call, {core::Dynamic(960), core::Dynamic(600)}},
  };
  core::Ref<platform::app::WindowObject> window = platform::app::WindowObject::of(app().window());
  // All rows belong to one class, so the callback can return the same object whatever class it is
  // asked for.
  const auto failures = bynamerows::walk(rows, [&](const core::Class&) { return core::Ref<core::Object>(window); });
  EXPECT_TRUE(failures.empty()) << bynamerows::lines(failures);
  EXPECT_EQ(core::getField(*window, "width").toInt(), 960);
  EXPECT_EQ(core::getField(*window, "title").toString(), "Dusk and Dunes");
  // The walk also covers the writable fullscreen row, and the window must come out of it still
  // windowed for the tests that follow.
  EXPECT_FALSE(app().window()->fullscreenFlag());
  EXPECT_TRUE(core::getField(*window, "onFullscreen").asObject()) << "the window's own notifications";
}

TEST_F(Startup, PreloadListIsMarkedWithTheAssetScale) {
  EXPECT_EQ(ManifestResources::rootPath, "");
  ASSERT_EQ(ManifestResources::preloadLibraries->size(), 1u);
  EXPECT_EQ(ManifestResources::preloadLibraryNames->size(), 0u);
  auto* lib = ManifestResources::preloadLibraries->get(0).as<platform::assets::AssetLibrary>();
  ASSERT_NE(lib, nullptr);
  // The token replaced, the empty line skipped.
  EXPECT_EQ(lib->preload.size(), 2u);
  // 1x is the asset scale the screen set-up chose, so the list depends on that set-up having run
  // before it was read.
  EXPECT_TRUE(lib->preload.count("assets/graphics/1x/tileset-1.png"));
  EXPECT_TRUE(lib->preload.count("assets/sfx/sound-3.ogg"));
}

TEST_F(Startup, EngineBeginsTheFirstScene) {
  runUntilEngine();
  ASSERT_TRUE(Engine::engine);
  Engine& e = *Engine::engine;
  EXPECT_EQ(e.sceneToEnter, 6);
  EXPECT_TRUE(e.sceneInitialized);
  EXPECT_EQ(Engine::screenWidth, 320);
  EXPECT_EQ(Engine::screenHeight, 200);
  EXPECT_EQ(e.channels->size(), 32u);
  auto* root = dynamic_cast<Universal*>(e.root.get());
  ASSERT_NE(root, nullptr);
  // The display list from back to front. The positions matter beyond this test:
  // toggleShadersForHUD swaps the entries at 2 and 5.
  const std::vector<core::Object*> expected{e.colorLayer.get(),      e.master.get(),     e.hudLayer.get(),
                                            e.transitionLayer.get(), e.debugLayer.get(), e.shaderLayer.get(),
                                            root->maskLayer.get()};
  ASSERT_EQ(root->numChildren(), 7);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(root->getChildAt(i).get(), expected[i]) << i;
  // The configured control, then the engine's three internal ones.
  using com::tessary::Input;
  EXPECT_EQ(Input::_controlMap->keysArray()->toString(), "[jump,iSHIFT,iCTRL,iCOMMAND]");
  // The codes of UP and W, in the order the configuration gives them.
  EXPECT_EQ(Input::getKeys("jump")->toString(), "[38,87]");
  EXPECT_EQ(Input::getKeys("iSHIFT")->toString(), "[16]");
  EXPECT_EQ(Input::getKeys("iCTRL")->toString(), "[17]");
  EXPECT_EQ(Input::getKeys("iCOMMAND")->toString(), "[15]");
  EXPECT_TRUE(Input::_enabled);
  ASSERT_TRUE(e.scene);
  EXPECT_EQ(e.scene->name, "Six");
  // The 960 wide window over the 320 wide game, with 1x assets.
  EXPECT_EQ(root->scaleX(), 3);
}

TEST_F(Startup, FramesFifteenMillisecondsApartOnTheManualClock) {
  runUntilEngine();
  Engine& e = *Engine::engine;
  int steps = 0;
  auto count = core::Dynamic(core::Function::make([&](core::Args) {
    ++steps;
    return core::Dynamic();
  }));
  e.whenUpdatedListeners->push(count);
  // Earlier tests leave some unspent time behind; starting from 0 and the present moment makes the
  // counts below exact.
  e.acc = 0;
  e.lastTime = platform::sys::getTimer();
  std::vector<int> perFrame;
  for (int i = 0; i < 3; ++i) {
    steps = 0;
    app().step(15);
    perFrame.push_back(steps);
  }
  // The engine works in 10 ms updates and runs one only while more than 10 ms are waiting. The
  // first frame spends 10 of 15 and keeps 5; the second has 20, spends 10 and stops at exactly 10;
  // the third has 25, runs twice and keeps 5.
  EXPECT_EQ(perFrame, (std::vector<int>{1, 1, 2}));
  EXPECT_EQ(e.acc, 5);
  // The listener refers to the local counter, so it must be gone before the test returns.
  e.whenUpdatedListeners->remove(count);
}

TEST_F(Startup, RunsSixtyFiveFramesASecond) {
  runUntilEngine();
  int frames = 0;
  auto id = app().stage().addEventListener("enterFrame", [&](platform::events::Event&) { ++frames; });
  // The window's frame rate of 65 puts frames about 15.4 ms apart, which gives 65 of them in one
  // second.
  app().runFor(1000);
  app().stage().removeEventListener(id);
  EXPECT_EQ(frames, 65);
}

TEST_F(Startup, ShaderLayerAndHudSwapBackAndForth) {
  runUntilEngine();
  Engine& e = *Engine::engine;
  auto* root = dynamic_cast<Universal*>(e.root.get());
  ASSERT_NE(root, nullptr);
  // The first call exchanges the two layers, the second restores the order
  // EngineBeginsTheFirstScene checks.
  e.toggleShadersForHUD();
  EXPECT_EQ(root->getChildAt(2).get(), e.shaderLayer.get());
  EXPECT_EQ(root->getChildAt(5).get(), e.hudLayer.get());
  e.toggleShadersForHUD();
  EXPECT_EQ(root->getChildAt(2).get(), e.hudLayer.get());
  EXPECT_EQ(root->getChildAt(5).get(), e.shaderLayer.get());
}

TEST_F(Startup, FullScreenOnTheDesktopKeepsTheZoomAsTheGameSetIt) {
  runUntilEngine();
  Engine& e = *Engine::engine;
  int fullscreen = 0, sizes = 0;
  // Builds a listener that counts into the caller's variable, so both counters can be set back to
  // 0 for the second round while the listeners stay registered.
  auto count = [](int& n) {
    return core::Dynamic(core::Function::make([&n](core::Args) {
      ++n;
      return core::Dynamic();
    }));
  };
  e.fullscreenListeners->push(count(fullscreen));
  e.screenSizeListeners->push(count(sizes));
  // A zoom that cuts the view keeps it cut; one that did not keeps the whole view.
  for (bool resize : {true, false}) {
    SCOPED_TRACE(resize ? "setZoom(2)" : "setZoom(2, false)");
    fullscreen = sizes = 0;
    e.setZoom(2, resize);
    // Zoom 2 with the resize halves the 320 wide view to 160; without it the view stays 320.
    const int32_t view = resize ? 160 : 320;
    ASSERT_EQ(Engine::screenWidth, view);
    // Cleared so that the front line and the number of initScreen lines belong to this one switch.
    gTraces->lines.clear();
    e.setFullScreen(true);
    EXPECT_EQ(gTraces->lines.front(), "Set fullScreen: true");
    EXPECT_EQ(std::count(gTraces->lines.begin(), gTraces->lines.end(), "initScreen"), 1);
    EXPECT_TRUE(e.isInFullScreen());
    EXPECT_EQ(fullscreen, 1);
    EXPECT_EQ(sizes, 0);
    EXPECT_EQ(Engine::screenWidth, view);
    // Keeps the shape of the game: 160 gives 100 and 320 gives 200.
    EXPECT_EQ(Engine::screenHeight, view * 200 / 320);
    EXPECT_EQ(e.zoomMultiplier, 2);
    // Compared with the unzoomed scale of the present mode, because full screen and window may
    // stretch the picture differently.
    EXPECT_DOUBLE_EQ(e.root->scaleX(), Engine::unzoomedScaleX * 2);
    // The root is clipped to the view again.
    auto clip = dynamic_cast<Universal*>(e.root.get())->scrollRect();
    ASSERT_TRUE(clip.has_value());
    EXPECT_DOUBLE_EQ(clip->width, view * Engine::SCALE);
    // Asking for the mode already in use must not tell the listeners a second time.
    e.setFullScreen(true);
    EXPECT_EQ(fullscreen, 1);
    // The window's own notices of the switch arrive in the next frame.
    app().step(15);
    e.setFullScreen(false);
    EXPECT_EQ(Engine::screenWidth, view);
    EXPECT_EQ(sizes, 0);
    // Lets the window's late notices arrive while the test still watches, since they must not turn
    // the engine's flag back on.
    app().step(15);
    EXPECT_FALSE(e.isFullScreen);
    // The next round starts from an unzoomed engine.
    e.setZoom(1);
  }
}

TEST_F(Startup, TwoReloadsResetInOrderAndReplaceTheEngine) {
  runUntilEngine();
  int listenerCalls = 0;
  ApplicationMain::reloadListeners->push(core::Dynamic(core::Function::make([&](core::Args) {
    ++listenerCalls;
    return core::Dynamic();
  })));
  namespace m = com::tessary::models;
  namespace u = com::tessary::utils;
  std::vector<std::string> seen;
  // A tween that notes, when the tween reset lets it go, whether the tile
  // layers' cache, the actor statics and the record pools are already empty.
  struct ReleaseProbe : u::motion::TweenFloat {
    std::vector<std::string>* seen = nullptr;
    ~ReleaseProbe() override {
      if (!seen) return;
      std::string s = "tweens released ";
      s += m::scene::TileLayer::cacheSource.empty() ? "-" : "C";
      s += m::Actor::lastCollided ? "L" : "-";
      s += !m::actor::Collision::recycledCollisions->empty() ? "R" : "-";
      s += !m::actor::CollisionPoint::freedCollisionPoints->empty() ? "Q" : "-";
      s += !m::collision::CollisionInfo::infoArray->empty() ? "N" : "-";
      seen->push_back(s);
    }
  };
  // What each real reset clears, marked before the reload and looked at from
  // the probes of the resets: the order of all sixteen, the engine last.
  using com::tessary::Input;
  // A reset lets go of what a static held: a probe held there notes the
  // state at that moment (the drawing context's font cache, the input's
  // queued controls).
  struct ResetProbe : core::Object {
    std::string name;
    std::vector<std::string>* seen = nullptr;
    std::function<std::string()> state;
    ~ResetProbe() override {
      if (seen) seen->push_back(name + " " + state());
    }
  };
  // Declared empty and captured by reference, so that mark can be written before the letters are.
  // It gets its body below, before the first reload lets a probe go.
  std::function<std::string()> state;
  auto mark = [&seen, &state] {
    m::Joystick::initialized = true;
    Input::define("marked", core::make<core::Array>());
    auto probe = [&](const char* name) {
      auto p = core::make<ResetProbe>();
      p->name = name;
      p->seen = &seen;
      p->state = [&state] { return state(); };
      return core::Dynamic(p);
    };
    // The array holds the only reference to the probe, so the note is written at the moment the
    // input reset empties it.
    Input::_controlsToReset->push(probe("Input.resetStatics"));
    m::Font::defaultFont = core::make<com::tessary::graphics::fonts::BitmapFont>();
    m::SoundChannel::masterVolume = 0.5;
    m::actor::Animation::allAnimations->push(core::Dynamic(
        m::actor::Animation::create(1, "a", nullptr, nullptr, nullptr, true, true, 1, 1, 0, 0, nullptr, 1, 1, 1)));
    auto tween = core::make<ReleaseProbe>();
    tween->seen = &seen;
    // Once started, the tween is kept by the tween manager's active list and outlives the local
    // reference, so it is the tween reset that destroys it.
    tween->tween(0, 1, u::motion::Easing::linear, 1000);
    // Like the 0.5 and the 5 near it, a value state compares with exactly, so any other value
    // shows that the reset has run.
    u::Utils::width = 7;
    m::scene::TileLayer::cacheSource[1] = platform::geom::Rectangle();
    com::tessary::behavior::Script::mpx = 5;
    com::tessary::graphics::G::fontCache = probe("G.resetStatics");
    // The actor statics and the record pools, observed by what they hold.
    m::Actor::Args args;
    args.physicsMode = 2;
    m::Actor::lastCollided = m::Actor::create(args);
    m::actor::Collision::recycle(core::make<m::actor::Collision>().get());
    m::actor::CollisionPoint::free(core::make<m::actor::CollisionPoint>().get());
    m::collision::CollisionInfo::recycle(core::make<m::collision::CollisionInfo>().get());
  };
  // One position for each static, with its letter while the mark is still there and a dash once it
  // is reset. M and D are not set by mark: the running game's own model and data stand for them,
  // so the second reload also proves that the first one made new ones.
  state = [] {
    std::string s;
    s += com::tessary::behavior::Script::mpx == 5 ? "P" : "-";
    s += m::Font::defaultFont ? "F" : "-";
    s += m::GameModel::instance ? "M" : "-";
    s += m::SoundChannel::masterVolume == 0.5 ? "S" : "-";
    s += m::actor::Animation::allAnimations->empty() ? "-" : "A";
    s += u::motion::TweenManager::activeObjects->empty() ? "-" : "T";
    s += u::Utils::width == 7 ? "U" : "-";
    s += com::tessary::Data::instance ? "D" : "-";
    s += m::scene::TileLayer::cacheSource.empty() ? "-" : "C";
    s += m::Joystick::initialized ? "J" : "-";
    s += Input::_controlMap->exists("marked") ? "I" : "-";
    s += m::Actor::lastCollided ? "L" : "-";
    s += !m::actor::Collision::recycledCollisions->empty() ? "R" : "-";
    s += !m::actor::CollisionPoint::freedCollisionPoints->empty() ? "Q" : "-";
    s += !m::collision::CollisionInfo::infoArray->empty() ? "N" : "-";
    return s;
  };
  // After each reload the input holds the configured and internal controls
  // again (its reset, then the configuration, then the new engine), and no
  // marked one.
  std::vector<std::string> controls;
  auto reload = [&] {
    // Resets everything and builds the new engine before it returns, so the controls can be read
    // straight away.
    Universal::reloadGame();
    controls.push_back(Input::_controlMap->keysArray()->toString() + (Input::_enabled ? " enabled" : ""));
  };
  // Holds the first engine past its replacement, so that its reference count and its timer can
  // still be looked at.
  core::Ref<Engine> first = Engine::engine;
  mark();
  reload();
  core::Ref<Engine> second = Engine::engine;
  // The first reload cleared every mark, so they are set again; without this the second round
  // would record no probes.
  mark();
  reload();
  EXPECT_EQ(controls, std::vector<std::string>(2, "[jump,iSHIFT,iCTRL,iCOMMAND] enabled"));
  EXPECT_EQ(listenerCalls, 2);
  // The scripts' statics are reset first, before the graphics'; the
  // on-screen joysticks between the models and the sounds, the input after
  // the data, before the engine.
  const std::vector<std::string> once{
      "G.resetStatics -FMSATUDCJILRQN", "tweens released -----", "Input.resetStatics ---------------"};
  std::vector<std::string> twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(seen, twice);
  EXPECT_NE(second.get(), first.get());
  EXPECT_NE(Engine::engine.get(), second.get());
  // The old engines are held only here, and their frame handlers are gone.
  EXPECT_EQ(first->refCount(), 1);
  EXPECT_EQ(second->refCount(), 1);
  // The step moves the new engine's time forward; an old frame handler still in place would move
  // this one too.
  double before = first->lastTime;
  app().step(15);
  EXPECT_EQ(first->lastTime, before);
  EXPECT_EQ(Engine::engine->lastTime, platform::sys::getTimer());
  // The listener counts into a local variable, and later tests reload the game as well.
  ApplicationMain::reloadListeners->clear();
}

TEST_F(Startup, FullScreenAtTwiceTheAssetScaleReloadsGraphicsAndTellsListeners) {
  runUntilEngine();
  using com::tessary::Config;
  Engine& e = *Engine::engine;
  e.setFullScreen(false);  // from the window, whatever the tests before left
  auto* sprite = com::tessary::Data::get().resources->get(20).as<com::tessary::models::actor::Sprite>();
  ASSERT_NE(sprite, nullptr);
  // Two pixels is the 1x strip, the starting point for the 4 expected after the switch.
  ASSERT_EQ(sprite->animation(0)->frames[0]->width(), 2);
  // The full screen of 1920 x 1080 takes the 2x assets and shows 480 x 270.
  const auto keepScales = Config::scales;
  const int32_t keepMode = Config::scaleMode;
  // With 1x and 2x enabled, the 1920 x 1080 screen wants scale 4 and gets the largest enabled one,
  // 2x.
  Config::scales = core::make<core::Array>();
  Config::scales->push(com::tessary::graphics::Scale::_1X());
  Config::scales->push(com::tessary::graphics::Scale::_2X());
  Config::scaleMode = com::tessary::graphics::ScaleMode::FULLSCREEN;
  int scales = 0, sizes = 0;
  e.gameScaleListeners->push(core::Dynamic(core::Function::make([&](core::Args) { return ++scales, core::Dynamic(); })));
  e.screenSizeListeners->push(core::Dynamic(core::Function::make([&](core::Args) { return ++sizes, core::Dynamic(); })));
  com::tessary::models::Actor::Args liveArgs;
  liveArgs.engine = &e;
  liveArgs.ID = 77;
  liveArgs.physicsMode = 2;
  auto live = com::tessary::models::Actor::create(liveArgs);
  // Cleared by hand, so that finding it set afterwards can only come from the switch.
  live->updateMatrix = false;
  e.allActors->set(77, core::Dynamic(live));
  // An image wrapper two levels below the root, at 10 game units.
  auto holder = core::make<platform::display::Sprite>();
  auto wrapper = core::make<com::tessary::graphics::BitmapWrapper>(core::make<platform::display::Bitmap>());
  // The extra level matters: the wrapper is not a direct child of the root, so the new placing has
  // to go down through the tree to reach it.
  holder->addChild(wrapper);
  e.root->addChild(holder);
  wrapper->set_imgX(10);
  ASSERT_EQ(wrapper->x(), 10);
  e.setFullScreen(true);
  EXPECT_EQ(wrapper->x(), 20);  // placed again at the new scale
  EXPECT_EQ(e.g->scaleX, 2);
  EXPECT_EQ(e.g->scaleY, 2);
  EXPECT_EQ(e.g->font.get(), e.g->defaultFont.get());
  EXPECT_EQ(Engine::SCALE, 2);
  EXPECT_EQ(Engine::IMG_BASE, "2x");
  // 1920 / 4 = 480 and 1080 / 4 = 270, of which half is 135. The view has grown from 320 x 200, so
  // the size listeners are told as well as the scale ones.
  EXPECT_EQ(Engine::screenWidth, 480);
  EXPECT_EQ(Engine::screenHeightHalf, 135);
  EXPECT_EQ(scales, 1);
  EXPECT_EQ(sizes, 1);
  EXPECT_EQ(sprite->animation(0)->frames[0]->width(), 4);  // the graphics of the new folder
  EXPECT_TRUE(live->updateMatrix);  // the actors rebuild their drawing at the new scale
  // Back to the window and its assets.
  e.setFullScreen(false);
  // Putting the values back does not lay the screen out again by itself, so the test goes into
  // full screen and out once more to leave the window built from the restored settings.
  Config::scales = keepScales;
  Config::scaleMode = keepMode;
  e.setFullScreen(true);
  e.setFullScreen(false);
  EXPECT_EQ(Engine::SCALE, 1);
  EXPECT_EQ(wrapper->x(), 10);
  // The holder belongs to this test; left in place it would be an eighth child of the root.
  e.root->removeChild(holder.get());
  EXPECT_EQ(sprite->animation(0)->frames[0]->width(), 2);
  app().step(15);
}

TEST_F(Startup, WindowHandlersFollowTheRecordedFlags) {
  runUntilEngine();
  Engine& e = *Engine::engine;
  platform::app::Window& w = *app().window();
  // The fields are set by hand with no real change of mode, so each handler is seen reacting to
  // the recorded flags alone.
  e.isFullScreen = true;
  w.setFullscreenFlag(false);
  e.onWindowRestore();
  EXPECT_TRUE(w.fullscreenFlag());  // only the flag is re-marked
  w.setFullscreenFlag(false);
  e.onWindowMaximize();
  EXPECT_TRUE(w.fullscreenFlag());
  w.setFullscreenFlag(false);
  // While the engine changes the mode itself, the resize that comes with it must not be taken for
  // the player leaving full screen.
  e.ignoreResize = true;
  e.onWindowResize({});
  EXPECT_TRUE(e.isFullScreen);  // the engine's own mode change
  e.ignoreResize = false;
  e.onWindowResize({});
  EXPECT_FALSE(e.isFullScreen);  // a resize that left full screen
  e.isFullScreen = true;
  // Key code 27 leaves full screen too, and here the handler is called directly, without a real
  // key event.
  e.onKeyDown(core::Dynamic(27));
  EXPECT_FALSE(e.isFullScreen);
  app().step(15);
}

TEST_F(Startup, StatisticsOverlaySitsTopRight) {
  runUntilEngine();
  Engine& e = *Engine::engine;
  platform::display::Stage& stage = app().stage();
  // The stage already has other children, so only the difference is checked.
  const int before = stage.numChildren();
  e.setStatsVisible(true);
  // A repeated call must not add a second overlay, just as the repeated false below must do no
  // harm.
  e.setStatsVisible(true);
  ASSERT_EQ(stage.numChildren(), before + 1);
  auto* overlay = dynamic_cast<platform::display::DisplayObject*>(e.stats.get());
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->parent(), &stage);
  EXPECT_DOUBLE_EQ(overlay->x(), stage.stageWidth() - overlay->width());
  EXPECT_EQ(overlay->y(), 0);
  // Every screen reload puts it back in the corner (its text, and so its
  // width, changes as it measures).
  app().step(15);
  // Moved off the corner on purpose, so the position checked next can only come from the reload.
  overlay->setX(5);
  e.reloadScreen();
  EXPECT_DOUBLE_EQ(overlay->x(), stage.stageWidth() - overlay->width());
  e.setStatsVisible(false);
  e.setStatsVisible(false);
  EXPECT_EQ(stage.numChildren(), before);
  EXPECT_FALSE(e.stats);
}

TEST_F(Startup, AChangedShowConsoleShowsTheOverlayANewOneDoesNot) {
  runUntilEngine();
  Engine& e = *Engine::engine;
  // The document again, without showConsole, then with it set: a new key is
  // not reacted to.
  std::string doc = "{\"stageWidth\": 320, \"stageHeight\": 200, \"gameScale\": 3.0, \"initSceneID\": 6,"
                    " \"scaleMode\": \"NO_SCALING\", \"scales\": [\"1x\"], \"forceHiResAssets\": true,"
                    " \"keys\": {\"jump\": [\"UP\", \"W\"]}, \"startInFullScreen\": false";
  // The text is left open so that each load can add its own ending and the closing brace. The
  // false loads a document quietly as the base for the next comparison; the loads without it react
  // to changed values.
  com::tessary::Config::loadFromString(doc + "}", false);
  gTraces->lines.clear();
  com::tessary::Config::loadFromString(doc + ", \"showConsole\": true}");
  // The value itself is taken over, as the next line shows; only the trace and the overlay stay
  // away.
  EXPECT_TRUE(gTraces->lines.empty());
  EXPECT_TRUE(com::tessary::Config::showConsole);
  EXPECT_FALSE(e.stats);
  // A key the previous document had is.
  com::tessary::Config::loadFromString(doc + ", \"showConsole\": false}", false);
  com::tessary::Config::loadFromString(doc + ", \"showConsole\": true}");
  EXPECT_NE(std::find(gTraces->lines.begin(), gTraces->lines.end(), "value of showConsole changed: false -> true"),
            gTraces->lines.end());
  EXPECT_TRUE(e.stats);
  // The reset of a game reload removes it from the stage.
  core::Ref<platform::text::StatsOverlay> keep = e.stats;
  auto* overlay = dynamic_cast<platform::display::DisplayObject*>(keep.get());
  ASSERT_NE(overlay, nullptr);
  // Replaces the engine, so e no longer stands for the running one; the last line asks for
  // Engine::engine again.
  Universal::reloadGame();
  EXPECT_EQ(overlay->parent(), nullptr);
  // Loaded quietly, so the suite goes on with the setting off; the new engine's overlay is then
  // switched off by hand.
  com::tessary::Config::loadFromString(doc + ", \"showConsole\": false}", false);
  Engine::engine->setStatsVisible(false);
}

TEST_F(Startup, TracingFollowsReleaseModeUnlessForced) {
  using com::tessary::Config;
  Config::releaseMode = true;
  Universal::setupTracing();
  EXPECT_FALSE(core::traceEnabled());
  Universal::setupTracing(true);
  EXPECT_TRUE(core::traceEnabled());
  // Also the state the suite runs in, so tracing ends up on for the later tests that read trace
  // lines.
  Config::releaseMode = false;
  Universal::setupTracing();
  EXPECT_TRUE(core::traceEnabled());
}

TEST_F(Startup, PreloaderCompletesOnceInEveryOrder) {
  using scripts::TessaryPreloader;
  enum Step { Loaded, AdFinished, Unload };
  // Whatever comes first, the hand-off needs both the loading done and no advertisement in the
  // way. Without one, onLoaded completes at once and a later adFinished must not complete again;
  // with one, the later of the two events does it. Unloading in between must neither lose nor
  // repeat it.
  const std::vector<std::vector<Step>> orders{{Loaded, AdFinished}, {AdFinished, Loaded}, {Loaded, Unload, AdFinished}};
  for (bool ad : {false, true}) {
    for (const auto& order : orders) {
      auto p = core::make<TessaryPreloader>();
      int completions = 0;
      p->onComplete.add([&] { ++completions; });
      p->adPlaying = ad;
      for (Step s : order) {
        if (s == Loaded) p->onLoaded();
        if (s == AdFinished) p->adFinished();
        if (s == Unload) p->unload();
      }
      EXPECT_EQ(completions, 1) << ad;
      EXPECT_EQ(p->parent(), nullptr);
    }
  }
  // The loop only counts at the end; this one looks between the steps, where loading is done but
  // the advertisement still runs.
  auto held = core::make<TessaryPreloader>();
  int completions = 0;
  held->onComplete.add([&] { ++completions; });
  held->adPlaying = true;
  held->onUpdate(0, 0);
  held->onLoaded();
  EXPECT_EQ(completions, 0);  // the advertisement holds the hand-off
  EXPECT_TRUE(held->ready);
  held->adFinished();
  EXPECT_EQ(completions, 1);
}

TEST_F(Startup, PreloaderCompletionIsReachedByName) {
  auto p = core::make<scripts::TessaryPreloader>();
  // The list is compared whole and in order, so a field added to the class has to be added here
  // too.
  EXPECT_EQ(p->getClass().fieldNames(), (std::vector<std::string>{"onComplete", "adPlaying", "ready"}));
  core::Dynamic event = core::getField(*p, "onComplete");
  ASSERT_TRUE(event.asObject());
  EXPECT_EQ(event.asObject()->getClass().name(), "platform.events.Signal");
  int byName = 0;
  const core::Dynamic listener[] = {core::Dynamic(core::Function::make([&byName](core::Args) {
    ++byName;
    return core::Dynamic();
  }))};
  // The returned id is what remove needs to find this listener again.
  core::Dynamic id = core::callMethod(*event.asObject(), "add", listener);
  core::callMethod(*p, "onLoaded", {});
  EXPECT_EQ(byName, 1) << "a listener added by name hears the completion";
  const core::Dynamic which[] = {id};
  EXPECT_TRUE(core::callMethod(*event.asObject(), "remove", which).toBool());
  EXPECT_EQ(p->onComplete.size(), 0u);
}

TEST_F(Startup, UncaughtErrorHandlerIsReachedByName) {
  const core::Class* am = core::Class::forName("ApplicationMain");
  ASSERT_TRUE(am);
  const size_t before = gTraces->lines.size();
  core::callStatic(*am, "uncaughtErrorHandler", {});
  // Called without an argument, the handler must still leave exactly one line. The count is
  // compared instead of clearing, so earlier traces stay.
  ASSERT_EQ(gTraces->lines.size(), before + 1);
  EXPECT_EQ(gTraces->lines.back(), "uncaughtError");
}

TEST_F(Startup, TheApplicationIsReachedByName) {
  const core::Class* am = core::Class::forName("ApplicationMain");
  ASSERT_TRUE(am);
  const core::Dynamic application = core::getStatic(*am, "app");
  ASSERT_TRUE(application.asObject());
  EXPECT_EQ(application.asObject()->getClass().name(), "platform.app.Application");
  // Both sides are compared as pointers, so asking twice for the window's script object must give
  // the same one.
  EXPECT_EQ(core::getField(application, "window").as<platform::app::WindowObject>(),
            platform::app::WindowObject::of(app().window()).get());
  const core::Dynamic meta = core::getField(application, "meta");
  ASSERT_TRUE(meta.as<core::StringMap>());
  EXPECT_EQ(meta.as<core::StringMap>()->get("name").toString(), "Dusk and Dunes");
  EXPECT_EQ(meta.as<core::StringMap>()->get("company").toString(), "Tessary");
  EXPECT_EQ(meta.as<core::StringMap>()->get("version").toString(), "1.0.0");
  EXPECT_EQ(core::getStatic(*am, "universal").as<Universal>(), ApplicationMain::universal.get());
  EXPECT_TRUE(core::getStatic(*am, "reloadListeners").as<core::Array>());
}

// Last: an error that is not a thrown string leaves the frame loop.
TEST_F(Startup, ListenerErrorsAreTracedAndOnlyStringsAreSurvived) {
  runUntilEngine();
  Engine& e = *Engine::engine;
  // Stays registered for the next step as well, so a thrown string can be seen not to keep the
  // listener added after it from running.
  e.whenUpdatedListeners->push(core::Dynamic(core::Function::make([](core::Args) -> core::Dynamic {
    throw core::ThrownString("a thrown string");
  })));
  gTraces->lines.clear();
  app().step(15);
  EXPECT_NE(std::find(gTraces->lines.begin(), gTraces->lines.end(), "a thrown string"), gTraces->lines.end());
  e.whenUpdatedListeners->push(core::Dynamic(core::Function::make([](core::Args) -> core::Dynamic {
    throw std::runtime_error("a broken listener");
  })));
  EXPECT_THROW(app().step(15), std::runtime_error);
  // The message is traced before the error goes on its way, so the log names the cause even when
  // the program ends.
  EXPECT_NE(std::find(gTraces->lines.begin(), gTraces->lines.end(), "a broken listener"), gTraces->lines.end());
  // A data file refused while the game runs is a thrown text no listener
  // survives: it leaves the loop for the program entry, as at start-up.
  e.whenUpdatedListeners->clear();
  // Registered alone, after the list is cleared, because the broken listener above would otherwise
  // throw its own error and hide this one.
  e.whenUpdatedListeners->push(core::Dynamic(core::Function::make([](core::Args) -> core::Dynamic {
    throw com::tessary::DataLoadError("Can't read zrf. String index out of range: 32767", "assets/data/resources.zrf",
                                      "Can't read zrf. String index out of range: 32767");
  })));
  EXPECT_THROW(app().step(15), com::tessary::DataLoadError);
  e.whenUpdatedListeners->clear();
}

}  // namespace
