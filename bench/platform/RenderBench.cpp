// One frame of a game-like scene (960 × 600, three full-screen tile layers,
// a background and 200 sprites) through the batched renderer, and the same
// scene drawn naively (a draw call per sprite and tile, no state tracking).
// Run headless: SDL_VIDEODRIVER=offscreen LIBGL_ALWAYS_SOFTWARE=1, pinned
// (taskset -c 2,3) on a shared machine.
// "CPU" is the main thread's time per frame (the renderer's and the driver's
// vertex work, set-up and binning); "Time" is wall time, which under llvmpipe
// also waits for its rasteriser threads in the glFinish that ends each frame.
// llvmpipe starts one rasteriser thread per CPU the process may use
// (LP_NUM_THREADS overrides it; 0 rasterises on the main thread, which then
// counts all fill work as its own CPU time).
// Bound: the naive frame takes at least three times the batched frame's wall
// time.
// The "Corner" runs draw the same frame, the stage scaled into a 96 × 60
// corner of the back buffer: the same vertices, batches and driver calls over
// a hundredth of the pixels. Against the full runs they show how much of each
// variant's wall time is the rasteriser's fill, which both variants share.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "core/registerClasses.h"
#include "platform/app/Application.h"
#include "platform/app/Window.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Tilemap.h"
#include "platform/registerClasses.h"
#include "platform/render/GL.h"

namespace {

using namespace platform;
using core::make;
using core::Ref;

struct Scene {
  std::unique_ptr<app::Application> app;
  Ref<display::Sprite> root;
  std::vector<Ref<display::Sprite>> sprites;
};

Scene& scene() {
  static Scene s = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    core::registerClasses();
    platform::registerClasses();
    Scene sc;
    sc.app = std::make_unique<app::Application>();
    app::WindowAttributes attrs;
    attrs.frameRate = 65;
    sc.app->createWindow(attrs);
    sc.root = make<display::Sprite>();
    auto bg = make<display::Shape>();
    bg->graphics().beginFill(0x304050);
    bg->graphics().drawRect(0, 0, 960, 600);
    bg->graphics().endFill();
    sc.root->addChild(bg);
    // Three layers of 16 × 16 tiles from three tile sheets, each covering the screen.
    for (int layer = 0; layer < 3; ++layer) {
      auto img = display::BitmapData::create(256, 256, true, 0x80000000u | (0x203040u << layer));
      auto ts = make<display::Tileset>(img);
      for (int i = 0; i < 256; ++i) ts->addRect({double(i % 16 * 16), double(i / 16 * 16), 16, 16});
      auto map = make<display::Tilemap>(960, 600, ts, false);
      for (int y = 0; y < 38; ++y)
        for (int x = 0; x < 60; ++x) map->addTile({(x * 7 + y * 3 + layer) % 256, double(x * 16), double(y * 16)});
      sc.root->addChild(map);
    }
    // 200 sprites (actors): a container each holding a bitmap, from 8 images.
    std::vector<Ref<display::BitmapData>> images;
    for (int i = 0; i < 8; ++i) images.push_back(display::BitmapData::create(32, 48, true, 0xFF000000u | (0x1F2F3Fu * (i + 1))));
    for (int i = 0; i < 200; ++i) {
      auto actor = make<display::Sprite>();
      actor->setX((i * 47) % 930);
      actor->setY((i * 29) % 560);
      actor->addChild(make<display::Bitmap>(images[i % 8]));
      sc.root->addChild(actor);
      sc.sprites.push_back(actor);
    }
    sc.app->stage().addChild(sc.root);
    return sc;
  }();
  return s;
}

void frame(benchmark::State& state, bool naive, bool corner = false) {
  Scene& s = scene();
  auto& r = s.app->renderer();
  r.setNaiveMode(naive);
  if (corner) r.setBackBufferSize(96, 60);
  int n = 0;
  for (auto _ : state) {
    // Actors move every frame, as in the game.
    for (auto& a : s.sprites) a->setX(a->x() + ((n & 1) ? 1 : -1));
    ++n;
    r.renderFrame(s.app->stage());
    render::gl().finish();
  }
  state.counters["drawCalls"] = r.stats().drawCalls;
  state.counters["uploads"] = r.stats().textureUploads;
  r.setNaiveMode(false);
  if (corner) r.setBackBufferSize(s.app->window()->drawableWidth(), s.app->window()->drawableHeight());
}

void BM_FrameBatched(benchmark::State& state) { frame(state, false); }
void BM_FrameNaive(benchmark::State& state) { frame(state, true); }
void BM_FrameBatchedCorner(benchmark::State& state) { frame(state, false, true); }
void BM_FrameNaiveCorner(benchmark::State& state) { frame(state, true, true); }

BENCHMARK(BM_FrameBatched)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.2);
BENCHMARK(BM_FrameNaive)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.2);
BENCHMARK(BM_FrameBatchedCorner)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.2);
BENCHMARK(BM_FrameNaiveCorner)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.2);

}  // namespace
