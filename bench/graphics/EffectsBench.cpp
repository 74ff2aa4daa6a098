// Frames of a game-like scene at 960 x 600 (a background, three full-screen
// tile layers and 200 sprites in the engine's scene layers) with a running
// transition or installed passes, each against the same frame without them.
// A frame is what the game does per display frame: the engine's frame (its
// logic steps, with the transition's update, and its draw, with the
// transition's draw and the capture), then the render and a glFinish, as
// bench/platform/RenderBench.cpp times one. The clock advances 15 and 16 ms
// in turn (65 frames per second).
//
// Counters: "extra_ms", the mean time a frame takes more than without the
// effect (the plain frames are timed in the same run, before the effect's);
// for an effect that covers the screen, whose frames leave the scene's layers
// under it out, the frame it is set against leaves the same layers out
// ("under_ms", timed after the plain one), so what the effect draws is not
// offset by the scene it hides ("covered_layers": how many of the three the
// effect's frames left out); "budget_share", that extra over the 15.4 ms
// frame budget; "extra_cpu_ms", the same for the CPU time of the whole
// process (llvmpipe's rasteriser threads included), which the load of a
// shared machine distorts less than wall time; "allocs_per_frame" (heap
// allocations, from the shared allocation counter, and the physics' pool
// slots) and "gl_objects_per_frame" (GL textures, buffers, framebuffers,
// renderbuffers, shaders and programs made) once running: both expected to
// be 0.
// Two floors, timed the same way: ScenePicture, the running scene drawn into
// a screen-sized image each frame (what a transition would pay to take the
// scene's picture at full size; the slide draws the scene straight into the
// frame and the pixelize at one pixel per block instead); FullScreenPicture,
// one more screen-sized image drawn over the scene, blended or not, about
// what a pass or a transition's shown picture costs.
// Run headless: SDL_VIDEODRIVER=offscreen LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "app/registerAllClasses.h"
#include "core/Trace.h"
#include "engine/Config.h"
#include "engine/Engine.h"
#include "engine/Universal.h"
#include "graphics/shaders/GrayscaleShader.h"
#include "graphics/shaders/InvertShader.h"
#include "graphics/shaders/TintShader.h"
#include "graphics/transitions/PixelizeTransition.h"
#include "graphics/transitions/SlideTransition.h"
#include "models/scene/Layer.h"
#include "platform/app/Application.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Tilemap.h"
#include "platform/render/GL.h"
#include "platform/render/Renderer.h"
#include "support/AllocationsAndSlots.h"
#include "support/GameDataSet.h"
#include "utils/motion/TweenManager.h"

namespace {

using com::tessary::Config;
using com::tessary::Engine;
using core::make;
using core::Ref;
namespace pd = platform::display;
namespace pr = platform::render;
namespace sh = com::tessary::graphics::shaders;
namespace tr = com::tessary::graphics::transitions;

// GL objects made while counting: the creating entries of the GL table are
// wrapped.
std::atomic<long> gGlObjects{0};
decltype(pr::GL::genTextures) realGenTextures;
decltype(pr::GL::genBuffers) realGenBuffers;
decltype(pr::GL::genFramebuffers) realGenFramebuffers;
decltype(pr::GL::genRenderbuffers) realGenRenderbuffers;
decltype(pr::GL::createShader) realCreateShader;
decltype(pr::GL::createProgram) realCreateProgram;
void countingGenTextures(GLsizei n, GLuint* ids) {
  gGlObjects += n, realGenTextures(n, ids);
}
void countingGenBuffers(GLsizei n, GLuint* ids) {
  gGlObjects += n, realGenBuffers(n, ids);
}
void countingGenFramebuffers(GLsizei n, GLuint* ids) {
  gGlObjects += n, realGenFramebuffers(n, ids);
}
void countingGenRenderbuffers(GLsizei n, GLuint* ids) {
  gGlObjects += n, realGenRenderbuffers(n, ids);
}
GLuint countingCreateShader(GLenum type) {
  return ++gGlObjects, realCreateShader(type);
}
GLuint countingCreateProgram() {
  return ++gGlObjects, realCreateProgram();
}

void countGlObjects() {
  pr::GL& gl = pr::gl();
  realGenTextures = gl.genTextures, gl.genTextures = countingGenTextures;
  realGenBuffers = gl.genBuffers, gl.genBuffers = countingGenBuffers;
  realGenFramebuffers = gl.genFramebuffers, gl.genFramebuffers = countingGenFramebuffers;
  realGenRenderbuffers = gl.genRenderbuffers, gl.genRenderbuffers = countingGenRenderbuffers;
  realCreateShader = gl.createShader, gl.createShader = countingCreateShader;
  realCreateProgram = gl.createProgram, gl.createProgram = countingCreateProgram;
}

struct World {
  std::unique_ptr<platform::app::Application> app;
  std::unique_ptr<gamedata::DataSet> data;
  Ref<Universal> root;
  Ref<Engine> engine;
  double now = 0;
  int frames = 0;
  // When set, the scene's picture is drawn into it every frame, as the
  // transitions that show the running scene take it.
  Ref<pd::BitmapData> picture;
  // Layers each frame leaves out as though something covered them, for the
  // frame a covering effect is set against.
  std::vector<pd::DisplayObject*> leftOut;
};

// The scene the frames draw, in the engine's scene layers.
void fillScene(pd::Sprite& master) {
  auto bg = make<pd::Shape>();
  bg->graphics().beginFill(0x304050);
  bg->graphics().drawRect(0, 0, 960, 600);
  bg->graphics().endFill();
  master.addChild(bg);
  for (int layer = 0; layer < 3; ++layer) {
    auto img = pd::BitmapData::create(256, 256, true, 0x80000000u | (0x203040u << layer));
    auto ts = make<pd::Tileset>(img);
    for (int i = 0; i < 256; ++i) ts->addRect({double(i % 16 * 16), double(i / 16 * 16), 16, 16});
    auto map = make<pd::Tilemap>(960, 600, ts, false);
    for (int y = 0; y < 38; ++y)
      for (int x = 0; x < 60; ++x)
        map->addTile({(x * 7 + y * 3 + layer) % 256, double(x * 16), double(y * 16)});
    master.addChild(map);
  }
  std::vector<Ref<pd::BitmapData>> images;
  for (int i = 0; i < 8; ++i)
    images.push_back(pd::BitmapData::create(32, 48, true, 0xFF000000u | (0x1F2F3Fu * (i + 1))));
  for (int i = 0; i < 200; ++i) {
    auto actor = make<pd::Sprite>();
    actor->setX((i * 47) % 930);
    actor->setY((i * 29) % 560);
    actor->addChild(make<pd::Bitmap>(images[i % 8]));
    master.addChild(actor);
  }
}

World& world() {
  static World w = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    registerAllClasses();
    core::setTraceEnabled(false);
    World out;
    out.app = std::make_unique<platform::app::Application>();
    platform::app::WindowAttributes attrs;
    attrs.frameRate = 65;
    out.app->createWindow(attrs);
    out.data = std::make_unique<gamedata::DataSet>();
    out.data->scenes = {{1, "Bench"}};
    out.data->write();
    Config::data = core::Dynamic();
    Config::loadFromString(R"({"stageWidth": 960, "stageHeight": 600, "initSceneID": 1, "gameScale": 1.0,
      "scaleMode": "NO_SCALING", "scales": ["1x"]})");
    out.root = make<Universal>();
    out.app->rootContainer()->addChild(out.root);
    out.engine = make<Engine>(out.root);
    fillScene(*out.engine->master);
    countGlObjects();
    return out;
  }();
  return w;
}

void oneFrame(World& w) {
  w.engine->frame(w.now += (w.frames++ % 2 ? 16 : 15));
  for (pd::DisplayObject* layer : w.leftOut) layer->setCoveredInFrame(true);
  if (w.picture) {
    w.picture->draw(*w.engine->colorLayer);
    w.picture->draw(*w.engine->master);
  }
  w.app->renderer().renderFrame(w.app->stage());
  pr::gl().finish();
}

// CPU milliseconds of every thread of the process (the driver's rasteriser
// threads included), which a shared machine's load inflates far less than
// wall time.
double processCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

struct FrameCost {
  double wallMs = 0;
  double cpuMs = 0;
};

// The mean wall and process CPU milliseconds of n frames as they are now.
FrameCost meanFrameCost(World& w, int n) {
  const double cpu = processCpuMs();
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < n; ++i) oneFrame(w);
  const double wall =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return {wall / n, (processCpuMs() - cpu) / n};
}

// Times frames with whatever `install` set up, after timing the plain frame.
// An effect that covers the screen is set against the frame that leaves the
// scene's layers (background colour, scene, HUD) out, as the engine's frames
// do under it: what it draws then shows whole.
template <class Install, class Remove>
void effectFrames(benchmark::State& state, Install install, Remove remove, bool covering = false) {
  World& w = world();
  for (int i = 0; i < 20; ++i) oneFrame(w);
  const FrameCost plain = meanFrameCost(w, 60);
  FrameCost under = plain;
  if (covering) {
    w.leftOut = {w.engine->colorLayer.get(), w.engine->master.get(), w.engine->hudLayer.get()};
    for (int i = 0; i < 20; ++i) oneFrame(w);
    under = meanFrameCost(w, 60);
    w.leftOut.clear();
  }
  install(w);
  for (int i = 0; i < 20; ++i) oneFrame(w);
  // The scene's layers the effect's frames leave out.
  double covered = 0;
  for (const pd::DisplayObject* layer : {static_cast<const pd::DisplayObject*>(w.engine->colorLayer.get()),
                                         static_cast<const pd::DisplayObject*>(w.engine->master.get()),
                                         static_cast<const pd::DisplayObject*>(w.engine->hudLayer.get())})
    covered += layer->coveredInFrame() ? 1 : 0;
  const long allocationsBefore = static_cast<long>(testsupport::allocationsAndSlots());
  const long glBefore = gGlObjects.load();
  double total = 0;
  const double cpuBefore = processCpuMs();
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    oneFrame(w);
    total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  const double cpu = processCpuMs() - cpuBefore;
  // Read before the counters are filled in, which allocates.
  const long allocations = static_cast<long>(testsupport::allocationsAndSlots()) - allocationsBefore;
  const long glObjects = gGlObjects.load() - glBefore;
  const double frames = static_cast<double>(state.iterations());
  remove(w);
  const double extra = total / frames - under.wallMs;
  state.counters["plain_ms"] = plain.wallMs;
  state.counters["under_ms"] = under.wallMs;
  state.counters["covered_layers"] = covered;
  state.counters["extra_ms"] = extra;
  state.counters["plain_cpu_ms"] = plain.cpuMs;
  state.counters["extra_cpu_ms"] = cpu / frames - under.cpuMs;
  state.counters["budget_share"] = extra / (1000.0 / 65.0);
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
  state.counters["gl_objects_per_frame"] = static_cast<double>(glObjects) / frames;
}

void PlainFrame(benchmark::State& state) {
  World& w = world();
  for (int i = 0; i < 20; ++i) oneFrame(w);
  const long allocationsBefore = static_cast<long>(testsupport::allocationsAndSlots());
  for (auto _ : state) oneFrame(w);
  const long allocations = static_cast<long>(testsupport::allocationsAndSlots()) - allocationsBefore;
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

// A running transition stays the engine's leaving one for the whole run: its
// tween is far from its end.
void runAsLeaving(World& w, const Ref<tr::Transition>& t) {
  t->start();
  w.engine->leave = t;
}
void retire(World& w) {
  w.engine->leave->cleanup();
  w.engine->leave = nullptr;
  com::tessary::utils::motion::TweenManager::resetStatics();
}

void RunningPixelizeBlock7(benchmark::State& state) {
  effectFrames(
      state, [](World& w) { runAsLeaving(w, make<tr::PixelizeTransition>(100000.0, 7, 7)); }, retire, true);
}

// A left slide held where it is after the given share of its run: at its
// start the entering scene is all off the screen and the old picture covers
// it; half-way each shows half, which is also the mean over a whole run.
// Either way the two cover the screen, so the scene's layers under them are
// left out of the frame. The run is so long that the pictures move less than
// a pixel in the frames timed (a frame of 3 ms still makes 10000 of them).
void slideHeldAt(benchmark::State& state, double share) {
  effectFrames(
      state,
      [share](World& w) {
        constexpr double kSeconds = 1000000.0;
        auto slide = make<tr::SlideTransition>(w.engine->master, w.engine->colorLayer, kSeconds, core::Dynamic("left"));
        runAsLeaving(w, slide);
        com::tessary::utils::motion::TweenManager::update(static_cast<int32_t>(kSeconds * 1000 * share));
        slide->update(0);
      },
      retire, true);
}

void RunningSlide(benchmark::State& state) {
  slideHeldAt(state, 0.5);
}

void RunningSlideAtItsStart(benchmark::State& state) {
  slideHeldAt(state, 0);
}

void ThreePassChain(benchmark::State& state) {
  static Ref<sh::BasicShader> chain[3];
  effectFrames(
      state,
      [](World&) {
        chain[0] = make<sh::InvertShader>();
        chain[1] = make<sh::TintShader>(0xFF8000, 0.5);
        chain[2] = make<sh::GrayscaleShader>();
        chain[0]->combine(chain[1])->combine(chain[2])->enable();
      },
      [](World& w) {
        w.engine->clearShaders();
        for (auto& s : chain) s->multipassParent = s->multipassTarget = nullptr;
      });
  state.counters["extra_ms_per_pass"] = state.counters["extra_ms"] / 3;
  state.counters["extra_cpu_ms_per_pass"] = state.counters["extra_cpu_ms"] / 3;
  state.counters["budget_share_per_pass"] = state.counters["budget_share"] / 3;
}

// The floor under every effect: what one more picture covering the screen,
// drawn by the renderer from a screen-sized image, adds to the frame. Four are
// drawn over the scene; the counters are per picture. Argument 1: the image
// has alpha below 1, so it is blended; 0: opaque, drawn without blending.
void FullScreenPicture(benchmark::State& state) {
  constexpr int kPictures = 4;
  static std::vector<Ref<pd::Bitmap>> pictures;
  const bool blended = state.range(0) != 0;
  effectFrames(
      state,
      [blended](World& w) {
        auto image = pd::BitmapData::create(960, 600, blended, blended ? 0x80406080u : 0xFF406080u);
        for (int i = 0; i < kPictures; ++i) {
          pictures.push_back(make<pd::Bitmap>(image));
          w.app->stage().addChild(pictures.back());
        }
      },
      [](World& w) {
        for (auto& p : pictures) w.app->stage().removeChild(p.get());
        pictures.clear();
      });
  for (const char* name : {"extra_ms", "extra_cpu_ms", "budget_share"})
    state.counters[std::string(name) + "_per_picture"] = state.counters[name] / kPictures;
}

// The running scene drawn into a screen-sized image every frame.
void ScenePicture(benchmark::State& state) {
  effectFrames(
      state, [](World& w) { w.picture = pd::BitmapData::create(960, 600); },
      [](World& w) { w.picture = nullptr; });
}

BENCHMARK(PlainFrame)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.2);
BENCHMARK(RunningPixelizeBlock7)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(RunningSlide)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(RunningSlideAtItsStart)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(ThreePassChain)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(ScenePicture)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(FullScreenPicture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
