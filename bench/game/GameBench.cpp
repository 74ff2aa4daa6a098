// The packaged game headless (offscreen video on Mesa's software rasteriser,
// dummy audio) through the real frame loop on the manual clock, keys given as
// injected key events:
//   BM_GameFrame/<scene>   one whole frame of a packaged scene (the player
//                          walking right on the levels); its CPU time is the
//                          main thread's. The counters are per steady frame
//                          (frame_cpu_ms the main thread's whole frame), and
//                          the frames of a scene switch or restart are
//                          counted apart (restarts, switch_frames). The
//                          scene is played once unmeasured before: the
//                          frames measured are those of a later showing.
//                          That first showing's wall time and allocations,
//                          from the switch to the end of its settling frames,
//                          are first_showing_ms and first_showing_allocs
//                          (left out for a scene shown before, the intro);
//                          the same of the showing just before the measured
//                          frames are later_showing_ms and _allocs.
//                          Allocations are every allocator's blocks (the
//                          platform's libraries and the decoders included,
//                          the graphics driver's own left out) and the
//                          physics' pool slots.
//   BM_StartUp             a whole process, from its start to the first drawn
//                          frame of the intro.
//   BM_SceneSwitch/<level> switchScene to the first drawn frame of the level.
//   BM_PeakMemory          peak resident memory of a process playing the game
//                          through once, and its limit, as the game runs and
//                          with the GL driver rasterising on the drawing
//                          thread; beside them the peak heap in use, split
//                          into ours and the graphics driver's, and the
//                          resident memory's parts.
// The start-up, the play-through and the empty-scene baseline run in child
// processes of this same binary (re-executed with DD_GAME_BENCH_CHILD set), so
// each figure is its own process's and no benchmark's memory leaks into
// another's.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "GameProcesses.h"
#include "box2D/common/Slots.h"
#include "core/Trace.h"
#include "e2e/Playthrough.h"
#include "engine/Engine.h"
#include "graphics/transitions/Transition.h"
#include "io/zrf/scene/ZrfScene.h"
#include "models/Scene.h"
#include "platform/app/Application.h"
#include "platform/display/Stage.h"
#include "platform/events/EventNames.h"
#include "platform/render/Renderer.h"
#include "support/AllocationCounter.h"
#include "support/AllocationsAndSlots.h"
#include "support/GameDataSet.h"
#include "zrfwriter/ZrfWriter.h"

namespace {

using com::tessary::Engine;
using gamebench::childMemory;
using gamebench::childValue;
using gamebench::decodedAssetsBytes;
using gamebench::heapInUseKb;
using gamebench::kChildVar;
using gamebench::peakRssKb;
using gamebench::runChild;
using gamebench::statusValue;

double threadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

// What tells one load of a scene from the next: the scene's model is kept per
// id, its actor table is made anew by every load. The table seen when this is
// made is held, so that no later table can be given its address.
class SceneLoadMark {
 public:
  SceneLoadMark() : table_(Engine::engine ? Engine::engine->allActors : nullptr) {}
  // Whether a scene was loaded since.
  bool over() const { return !Engine::engine || Engine::engine->allActors.get() != table_.get(); }

 private:
  core::Ref<core::IntMap> table_;
};

// Where the game is, for a failure's message.
std::string gameState(const playthrough::Run& run) {
  const Engine* e = Engine::engine.get();
  if (!e) return "no engine";
  std::string s = "in scene " + std::to_string(run.sceneId()) + " \"" + run.sceneName() + "\"";
  if (e->leave && e->leave->isActive()) s += ", leaving for scene " + std::to_string(e->sceneToEnter);
  if (e->enter && e->enter->isActive()) s += ", its entering transition running";
  return s;
}

const platform::render::RenderStats& renderStats(playthrough::Run& run) {
  return run.app().renderer().stats();
}

playthrough::Options benchOptions() {
  playthrough::Options o;
  o.check = false;
  return o;
}

// ---- the game of this process, for the frame and switch benchmarks ----

std::unique_ptr<playthrough::Run> theRun;
// Main-thread CPU of the engine's enter-frame work (its 10 ms logic steps and
// the display-list update after them), summed over frames: two stage
// listeners, one before every other enter-frame listener and one after.
double logicStartMs = 0;
double logicMs = 0;
// The scenes this process has shown a frame of (their ids).
std::vector<int32_t> scenesShown;

playthrough::Run& game() {
  if (!theRun) {
    setenv("PLATFORM_ASSET_ROOT", DD_GAME_ASSET_DIR, 1);
    theRun = std::make_unique<playthrough::Run>(benchOptions());
    namespace names = platform::events::names;
    auto& stage = theRun->app().stage();
    stage.addEventListener(
        names::ENTER_FRAME, [](platform::events::Event&) { logicStartMs = threadCpuMs(); }, false, 1 << 30);
    stage.addEventListener(
        names::ENTER_FRAME, [](platform::events::Event&) { logicMs += threadCpuMs() - logicStartMs; }, false,
        -(1 << 30));
    // The scene of the start-up was shown then; the list never grows in a
    // frame that is counted (a few scenes, room made now).
    scenesShown.reserve(64);
    scenesShown.push_back(theRun->sceneId());
    stage.addEventListener(
        names::ENTER_FRAME,
        [](platform::events::Event&) {
          const int32_t id = theRun->sceneId();
          if (std::find(scenesShown.begin(), scenesShown.end(), id) == scenesShown.end()) scenesShown.push_back(id);
        },
        false, -(1 << 30));
  }
  return *theRun;
}

// Switches to the scene at a quiet point (no transition running, so the
// engine takes the switch) and runs frames until that load of the scene is in
// and its entering transition has ended. A script that switches elsewhere as
// the scene comes in (a last life lost, an exit reached) has its switch run
// its course, and the scene is asked for again. Returns what happened when the
// scene never came, or an empty text.
std::string enterScene(playthrough::Run& run, int32_t id) {
  run.release(SDLK_RIGHT);
  run.frame();
  const std::string scene = "scene " + std::to_string(id);
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (!run.until([] { return !Engine::engine->isTransitioning(); }, 10000))
      return "no frame without a transition in 10 s, " + gameState(run);
    const SceneLoadMark load;
    Engine::engine->switchScene(id);
    if (!Engine::engine->leave || Engine::engine->sceneToEnter != id)
      return "the engine did not take the switch to " + scene + ", " + gameState(run);
    if (!run.until([&] { return load.over(); }, 10000)) return scene + " did not load in 10 s, " + gameState(run);
    if (!run.until([&] { return !Engine::engine->isTransitioning(); }, 10000))
      return scene + " loaded, but its transitions did not end in 10 s, " + gameState(run);
    if (run.sceneId() == id) return {};
  }
  return scene + " was left by a switch of the game's as it came in, five times; " + gameState(run);
}

// ---- child processes ----

// Start-up: the program launched over the packaged game until a frame of the
// intro drew something. The process ends there without shutting down.
int childStartUp() {
  setenv("PLATFORM_ASSET_ROOT", DD_GAME_ASSET_DIR, 1);
  auto* run = new playthrough::Run(benchOptions());
  for (int i = 0; i < 1000; ++i) {
    if (run->sceneId() == 6 && renderStats(*run).drawCalls > 0) {
      std::fflush(stdout);
      _exit(0);
    }
    run->frame();
  }
  std::printf("after 1000 frames %s, %d draw calls\n", gameState(*run).c_str(), renderStats(*run).drawCalls);
  std::fflush(stdout);
  _exit(1);
}

// The memory of a child process, sampled at each frame after its logic: the most
// heap in use, and at the frame of the most resident memory its anonymous and
// file-backed parts. The file-backed part is mostly the libraries' code, the
// graphics driver's compiler library above all (over 50 MB of it), which is
// not the program's own memory.
// With split, the heap in use is also taken apart at each frame by the
// allocation counter, which keeps the size of each block it counts from the
// child's start (testsupport::trackLiveBytes): ours, and the rest, which is
// the graphics driver's blocks (and the few made before main), at their most.
struct MemoryWatch {
  bool split = false;
  long heapPeakKb = 0;
  long ourPeakKb = 0, driverPeakKb = 0;
  long rssKb = 0, anonKb = 0, fileKb = 0;

  void sample() {
    const long heap = heapInUseKb();
    heapPeakKb = std::max(heapPeakKb, heap);
    if (split) {
      const long ours = static_cast<long>(testsupport::liveBytes() / 1024);
      ourPeakKb = std::max(ourPeakKb, ours);
      driverPeakKb = std::max(driverPeakKb, heap - ours);
    }
    const long rss = statusValue("VmRSS");
    if (rss > rssKb) {
      rssKb = rss;
      anonKb = statusValue("RssAnon");
      fileKb = statusValue("RssFile");
    }
  }
  // Samples at each of the run's frames, after its logic.
  void watch(playthrough::Run& run) {
    run.app().stage().addEventListener(
        platform::events::names::ENTER_FRAME, [this](platform::events::Event&) { sample(); }, false, -(1 << 30));
  }
  void print() const {
    std::printf("peak_kb=%ld\nheap_peak_kb=%ld\nrss_anon_kb=%ld\nrss_file_kb=%ld\n", peakRssKb(), heapPeakKb, anonKb,
                fileKb);
    if (split) std::printf("our_heap_peak_kb=%ld\ndriver_heap_peak_kb=%ld\n", ourPeakKb, driverPeakKb);
  }
};

// One loop of the game played by the autopilot; prints its memory, with split
// its heap taken apart into ours and the driver's.
int childPlaythrough(bool split) {
  if (split) testsupport::trackLiveBytes();
  setenv("PLATFORM_ASSET_ROOT", DD_GAME_ASSET_DIR, 1);
  auto* run = new playthrough::Run(benchOptions());
  // The autopilot follows the scene switches through the trace, which the
  // shipped configuration's release mode turned off at start-up.
  core::setTraceEnabled(true);
  auto* memory = new MemoryWatch();
  memory->split = split;
  memory->watch(*run);
  const playthrough::Outcome outcome = run->loop();
  memory->sample();
  std::printf("outcome=%s\n", outcome.empty() ? "ok" : outcome.c_str());
  memory->print();
  std::fflush(stdout);
  _exit(outcome.empty() ? 0 : 1);
}

// The same program, configuration and start-up over a data set of one empty
// scene (its default layer, camera and physics world) under the intro's id,
// run for two seconds; prints its memory.
int childBaseline() {
  auto* set = new gamedata::DataSet();
  gamedata::writeEmptySceneTree(*set, 6);
  auto* run = new playthrough::Run(benchOptions());
  auto* memory = new MemoryWatch();
  memory->watch(*run);
  run->frames(2000);
  memory->sample();
  const bool ok = run->sceneId() == 6;
  memory->print();
  std::fflush(stdout);
  _exit(ok ? 0 : 1);
}

// ---- the benchmarks ----

struct SceneCase {
  const char* name;
  int32_t id;
  bool walk;
  // The level a walk into this one comes from, which puts the player at its
  // left entrance, or null.
  const char* from;
};
const SceneCase kScenes[] = {{"intro", 6, false, nullptr}, {"menu", 3, false, nullptr}, {"tut", 5, true, nullptr},
                             {"2", 1, true, "tut"},        {"3", 0, true, "2"},         {"4", 4, true, "3"},
                             {"gameover", 2, false, nullptr}};

// Frames to settle, then the measured frames, 180 in all: the intro leaves
// for the title after 3.3 s and the game-over screen adds a line at 3 s.
// A screen the player does not walk settles for more than a second, so that
// what it shows in turn (the title's blinking line) has shown once before
// the measured frames. A level settles for 30: the player walking right
// meets an enemy about 1.5 s after it comes in, and a death starts the
// level again, unmeasured.
int warmFrames(const SceneCase& s) { return s.walk ? 30 : 70; }
int measuredFrames(const SceneCase& s) { return 180 - warmFrames(s); }

void BM_GameFrame(benchmark::State& state, SceneCase scene) {
  playthrough::Run& run = game();
  auto settle = [&]() -> std::string {
    // Lives lost and time spent by the previous runs would end the game on
    // the way in: both start again as on the title.
    if (Engine::engine && Engine::engine->gameAttributes) {
      Engine::engine->gameAttributes->set("life", core::Dynamic(5.0));
      Engine::engine->gameAttributes->set("TIMER", core::Dynamic(180.0));
      // Each time from the level before, as the first time: the player comes
      // in at the left entrance, not at the one a load of the level itself
      // (a restart, or the run before) would choose.
      if (scene.from) Engine::engine->gameAttributes->set("provenienza", core::Dynamic(scene.from));
    }
    if (std::string why = enterScene(run, scene.id); !why.empty()) return why;
    if (scene.walk) run.press(SDLK_RIGHT);
    for (int i = 0, n = warmFrames(scene); i < n; ++i) run.frame();
    return {};
  };
  // The scene is played once through unmeasured first: its first showing in
  // the process grows pools and tables to their working size and decodes the
  // sounds it plays, which the steady frames of a scene played before no
  // longer do. What that showing costs, from the switch to the end of its
  // settling frames, is kept apart (only where it is the first).
  const bool firstShowing =
      std::find(scenesShown.begin(), scenesShown.end(), scene.id) == scenesShown.end();
  const uint64_t firstAllocsBefore = testsupport::allocationsAndSlots();
  const auto firstStart = std::chrono::steady_clock::now();
  if (std::string why = settle(); !why.empty()) {
    state.SkipWithError(("the scene never came: " + why).c_str());
    return;
  }
  const double firstMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - firstStart).count();
  const uint64_t firstAllocs = testsupport::allocationsAndSlots() - firstAllocsBefore;
  for (int i = 0, n = measuredFrames(scene); i < n; ++i) run.frame();
  const uint64_t laterAllocsBefore = testsupport::allocationsAndSlots();
  const auto laterStart = std::chrono::steady_clock::now();
  if (std::string why = settle(); !why.empty()) {
    state.SkipWithError(("the scene never came again: " + why).c_str());
    return;
  }
  const double laterMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - laterStart).count();
  const uint64_t laterAllocs = testsupport::allocationsAndSlots() - laterAllocsBefore;
  SceneLoadMark entered;
  int maxDrawCalls = 0;
  // Steady frames: those of the scene entered with no switch under way. A
  // frame that asks for a switch, one of the leaving transition and the one
  // that loads the scene again (the player died or left) are counted apart:
  // their time and allocations are the scene switch's, which BM_SceneSwitch
  // measures.
  double uploads = 0, allocs = 0, steady = 0, steadyLogicMs = 0, steadyCpuMs = 0;
  double restarts = 0, switchFrames = 0;
  for (auto _ : state) {
    const uint64_t before = testsupport::allocationsAndSlots();
    // Every upload of the frame: also those made while the logic draws into
    // images, before the renderer starts its per-frame statistics anew.
    const uint64_t uploadsBefore = run.app().renderer().textureUploadsTotal();
    const double logicBefore = logicMs;
    const double cpuBefore = threadCpuMs();
    run.frame();
    const double cpu = threadCpuMs() - cpuBefore;
    const uint64_t made = testsupport::allocationsAndSlots() - before;
    const bool reloaded = entered.over();
    if (!reloaded) maxDrawCalls = std::max(maxDrawCalls, renderStats(run).drawCalls);
    if (!reloaded && !Engine::engine->leave) {
      ++steady;
      allocs += static_cast<double>(made);
      uploads += static_cast<double>(run.app().renderer().textureUploadsTotal() - uploadsBefore);
      steadyLogicMs += logicMs - logicBefore;
      steadyCpuMs += cpu;
      continue;
    }
    ++switchFrames;
    if (!reloaded) continue;
    // The scene starts again, settled unmeasured.
    state.PauseTiming();
    ++restarts;
    if (std::string why = settle(); !why.empty()) {
      state.SkipWithError(("the scene never came back: " + why).c_str());
      break;
    }
    entered = SceneLoadMark();
    state.ResumeTiming();
  }
  run.release(SDLK_RIGHT);
  // Without a steady frame there is nothing to divide by: a figure of 0 would
  // read as a scene that allocates and uploads nothing.
  if (steady == 0) {
    if (!state.error_occurred())
      state.SkipWithError(("no steady frame to measure: " + std::to_string(static_cast<int>(switchFrames)) +
                           " frames of a switch, " + std::to_string(static_cast<int>(restarts)) + " restarts, " +
                           gameState(run))
                              .c_str());
    return;
  }
  auto perSteady = [&](double total) { return total / steady; };
  state.counters["logic_ms"] = perSteady(steadyLogicMs);
  state.counters["frame_cpu_ms"] = perSteady(steadyCpuMs);
  state.counters["draw_calls"] = maxDrawCalls;
  state.counters["uploads"] = perSteady(uploads);
  state.counters["allocs"] = perSteady(allocs);
  state.counters["restarts"] = restarts;
  state.counters["switch_frames"] = switchFrames;
  state.counters["steady_frames"] = steady;
  if (firstShowing) {
    state.counters["first_showing_ms"] = firstMs;
    state.counters["first_showing_allocs"] = static_cast<double>(firstAllocs);
  }
  state.counters["later_showing_ms"] = laterMs;
  state.counters["later_showing_allocs"] = static_cast<double>(laterAllocs);
}

// A whole process: fork and exec of this binary, whose child launches the
// program over the packaged game, runs frames until one of the intro drew
// something and exits (the same libraries and start-up as the game's own
// executable, plus the benchmark library).
void BM_StartUp(benchmark::State& state) {
  for (auto _ : state) {
    std::string out, ending;
    const double seconds = runChild("startup", &out, &ending);
    if (seconds < 0) {
      state.SkipWithError(("the start-up child failed: " + ending + "; " + out).c_str());
      return;
    }
    state.SetIterationTime(seconds);
  }
}

// From the game-over screen, settled (it leaves only on a key, which nothing
// presses here), to the first drawn frame of the level.
void BM_SceneSwitch(benchmark::State& state, SceneCase level) {
  playthrough::Run& run = game();
  const std::string scene = "scene " + std::to_string(level.id);
  for (auto _ : state) {
    if (std::string why = enterScene(run, 2); !why.empty()) {
      state.SkipWithError(("the game-over screen never came: " + why).c_str());
      return;
    }
    run.frames(100);
    if (run.sceneId() != 2 || Engine::engine->isTransitioning()) {
      state.SkipWithError(("the game-over screen did not stay: " + gameState(run)).c_str());
      return;
    }
    // Into the level at its left entrance, as from the level before.
    if (level.from) Engine::engine->gameAttributes->set("provenienza", core::Dynamic(level.from));
    const SceneLoadMark load;
    const auto start = std::chrono::steady_clock::now();
    Engine::engine->switchScene(level.id);
    if (!Engine::engine->leave || Engine::engine->sceneToEnter != level.id) {
      state.SkipWithError(("the engine did not take the switch to " + scene + ", " + gameState(run)).c_str());
      return;
    }
    int frames = 0;
    do {
      run.frame();
    } while (++frames < 1000 && !(load.over() && run.sceneId() == level.id && renderStats(run).drawCalls > 0));
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (frames >= 1000) {
      state.SkipWithError((scene + " did not draw in 1000 frames: " + (load.over() ? "loaded, " : "not loaded, ") +
                           gameState(run) + ", " + std::to_string(renderStats(run).drawCalls) + " draw calls")
                              .c_str());
      return;
    }
    state.counters["frames"] = frames;
  }
}

// The memory of a play-through child and of an empty-scene child: peak
// resident, peak heap in use, and the resident memory's anonymous and
// file-backed parts at its peak (MemoryWatch), in MB. Returns what went wrong,
// or an empty text. With the driver's threads (not serialGl) the play-through's
// heap is split too: split[0] ours, split[1] the driver's, at their most.
std::string measureMemory(bool serialGl, double (&play)[4], double (&empty)[4], double (&split)[2]) {
  static const char* const kKeys[4] = {"peak_kb", "heap_peak_kb", "rss_anon_kb", "rss_file_kb"};
  std::string out, ending, why;
  if (runChild(serialGl ? "playthrough" : "playthrough-split", &out, &ending, serialGl) < 0)
    return "the play-through child failed: " + ending + "; " + out;
  if (!childMemory(out, kKeys, play, &why)) return "the play-through child gave " + why;
  if (!serialGl) {
    static const char* const kSplitKeys[2] = {"our_heap_peak_kb", "driver_heap_peak_kb"};
    for (int i = 0; i < 2; ++i) {
      split[i] = childValue(out, kSplitKeys[i]) / 1024;
      if (!(split[i] > 0)) {
        std::replace(out.begin(), out.end(), '\n', ' ');
        return std::string("the play-through child gave no reading of ") + kSplitKeys[i] + ": " + out;
      }
    }
  }
  if (runChild("baseline", &out, &ending, serialGl) < 0) return "the empty-scene child failed: " + ending + "; " + out;
  if (!childMemory(out, kKeys, empty, &why)) return "the empty-scene child gave " + why;
  return {};
}

// peak_rss_mb: VmHWM of a process that plays the game through once (intro,
// title, tutorial, the levels until the lives run out, game over, title).
// limit_mb: 1.5 x the VmHWM of the same program over one empty scene for two
// seconds, plus the decoded size of the packaged assets (decodedAssetsBytes).
// Beside them, of what the peak is made (MemoryWatch): heap_peak_mb and
// baseline_heap_mb, the most heap in use at a frame of each process, the
// memory they asked for without the libraries' code; rss_anon_mb and
// rss_file_mb, the two parts of the resident memory at the play-through's
// frame of the most; our_heap_peak_mb and driver_heap_peak_mb, the
// play-through's heap in use taken apart by the allocation counter into our
// blocks and the graphics driver's, each at its most (the driver's extra heap
// of some runs falls in the second, so that the first can be bounded with the
// driver's threads on). The counter's table of live blocks is mapped, not
// allocated: it is in peak_rss_mb, a few MB, not in the heap figures.
// serial_peak_rss_mb and serial_limit_mb: the same peak and limit with the
// software GL driver rasterising on the thread that draws. With its
// rasteriser threads the driver, in some runs and not others as the timing
// of the machine has it, takes 35 to 50 MB more heap early in the process and
// keeps it to the end; without them that was never seen, so that this
// figure leaves the driver's threads out and is the one bounded.
void BM_PeakMemory(benchmark::State& state) {
  double play[4] = {}, empty[4] = {}, serialPlay[4] = {}, serialEmpty[4] = {}, split[2] = {};
  for (auto _ : state) {
    for (const bool serialGl : {false, true}) {
      if (std::string why =
              measureMemory(serialGl, serialGl ? serialPlay : play, serialGl ? serialEmpty : empty, split);
          !why.empty()) {
        std::replace(why.begin(), why.end(), '\n', ' ');
        state.SkipWithError(((serialGl ? "rasterising on the drawing thread, " : "") + why).c_str());
        return;
      }
    }
  }
  const double assetsMb = decodedAssetsBytes() / (1024.0 * 1024.0);
  state.counters["peak_rss_mb"] = play[0];
  state.counters["baseline_mb"] = empty[0];
  state.counters["decoded_assets_mb"] = assetsMb;
  state.counters["limit_mb"] = 1.5 * empty[0] + assetsMb;
  state.counters["heap_peak_mb"] = play[1];
  state.counters["our_heap_peak_mb"] = split[0];
  state.counters["driver_heap_peak_mb"] = split[1];
  state.counters["baseline_heap_mb"] = empty[1];
  state.counters["rss_anon_mb"] = play[2];
  state.counters["rss_file_mb"] = play[3];
  state.counters["serial_peak_rss_mb"] = serialPlay[0];
  state.counters["serial_limit_mb"] = 1.5 * serialEmpty[0] + assetsMb;
  state.counters["serial_heap_peak_mb"] = serialPlay[1];
}

void registerBenchmarks() {
  // Repetitions are separate runs of the binary (tools/bench): each run times
  // three start-ups.
  benchmark::RegisterBenchmark("BM_StartUp", BM_StartUp)
      ->Iterations(3)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  for (const SceneCase& s : kScenes)
    benchmark::RegisterBenchmark((std::string("BM_GameFrame/") + s.name).c_str(), BM_GameFrame, s)
        ->Iterations(measuredFrames(s))
        ->Unit(benchmark::kMillisecond);
  for (const SceneCase& s : kScenes)
    if (s.walk && std::strcmp(s.name, "tut") != 0)
      benchmark::RegisterBenchmark((std::string("BM_SceneSwitch/") + s.name).c_str(), BM_SceneSwitch, s)
          ->Iterations(5)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_PeakMemory", BM_PeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  if (const char* child = std::getenv(kChildVar)) {
    const std::string mode = child;
    if (mode == "startup") return childStartUp();
    if (mode == "playthrough") return childPlaythrough(false);
    if (mode == "playthrough-split") return childPlaythrough(true);
    if (mode == "baseline") return childBaseline();
    return 2;
  }
  registerBenchmarks();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  theRun.reset();
  return 0;
}
