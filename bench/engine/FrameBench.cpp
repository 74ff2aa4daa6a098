// An empty-scene frame at the 65 frames-per-second cadence: the clock advances
// 15 and 16 ms in turn, so each frame runs one or two logic steps and one draw.
// The game data is a data set of one scene without content (its one default
// layer, the camera and the physics world).
// The counters report the share of the 15.4 ms frame budget and the heap
// allocations per frame once running (expected: none).

#include <benchmark/benchmark.h>

#include <cstdint>

#include "app/ApplicationMain.h"
#include "app/registerAllClasses.h"
#include "box2D/common/Slots.h"
#include "core/Trace.h"
#include "engine/Config.h"
#include "engine/Engine.h"
#include "engine/Universal.h"
#include "platform/app/Application.h"
#include "platform/sys/Timer.h"
#include "support/AllocationsAndSlots.h"
#include "io/zrf/scene/ZrfScene.h"
#include "support/GameDataSet.h"
#include "zrfwriter/ZrfWriter.h"

namespace {

using com::tessary::Config;
using com::tessary::Engine;

// Registers the classes and writes the data set, once for the process; the
// packaged assets are read from it.
void prepareOnce() {
  static gamedata::DataSet* data = [] {
    registerAllClasses();
    auto* set = new gamedata::DataSet();
    gamedata::writeEmptySceneTree(*set, 6);
    return set;
  }();
  (void)data;
}

void EmptySceneFrame(benchmark::State& state) {
  prepareOnce();
  Config::data = core::Dynamic();
  Config::loadFromString(R"({"stageWidth": 320, "stageHeight": 200, "gameScale": 3.0, "initSceneID": 6})");
  auto engine = core::make<Engine>(core::Ref<Universal>());
  double now = 0;
  int frame = 0;
  // Warm up, then count.
  for (int i = 0; i < 100; ++i) engine->frame(now += (i % 2 ? 16 : 15));
  long before = testsupport::allocationsAndSlots();
  for (auto _ : state) {
    engine->frame(now += (frame++ % 2 ? 16 : 15));
  }
  long allocations = testsupport::allocationsAndSlots() - before;
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  state.counters["budget_fraction"] = benchmark::Counter(static_cast<double>(state.iterations()) * (1000.0 / 65.0) * 1e-3,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  Engine::resetStatics();
}
BENCHMARK(EmptySceneFrame);

// The same frame through the platform's loop: events, "enterFrame" (the
// engine's steps and draw), the headless render and the buffer swap.
void HeadlessFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  static const bool launched = [] {
    prepareOnce();
    platform::sys::setManualClock(true);
    ApplicationMain::launch();
    core::setTraceEnabled(false);
    return true;
  }();
  (void)launched;
  platform::app::Application& app = *ApplicationMain::app;
  for (int i = 0; i < 100; ++i) app.step(i % 2 ? 16 : 15);
  int frame = 0;
  long before = testsupport::allocationsAndSlots();
  for (auto _ : state) app.step(frame++ % 2 ? 16 : 15);
  long allocations = testsupport::allocationsAndSlots() - before;
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  state.counters["budget_fraction"] = benchmark::Counter(static_cast<double>(state.iterations()) * (1000.0 / 65.0) * 1e-3,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(HeadlessFrame);

}  // namespace
