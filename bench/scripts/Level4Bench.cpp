// One logic step of the packaged level "4" with every creature live and the
// player walking right, against the 10 ms step (the bound is 1000 us): the
// whole step, and the listeners of the game's scripts alone (their share).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "e2e/Level4.h"
#include "engine/Engine.h"

namespace {

playthrough::Level4& level() {
  static std::unique_ptr<playthrough::Level4> l = [] {
    setenv("PLATFORM_ASSET_ROOT", DD_GAME_ASSET_DIR, 1);
    auto made = std::make_unique<playthrough::Level4>();
    made->enter();
    return made;
  }();
  return *l;
}

// True when the level is the scene running; otherwise the row is stopped with
// the name of the scene that runs instead, so it cannot time another scene.
bool inLevel(benchmark::State& state) {
  const std::string name = level().run.sceneName();
  if (name == "4") return true;
  state.SkipWithError(("the scene running is \"" + name + "\", not \"4\"").c_str());
  return false;
}

void BM_Level4LogicStep(benchmark::State& state) {
  if (!inLevel(state)) return;
  auto& e = *com::tessary::Engine::engine;
  for (auto _ : state) e.update(10);
}
BENCHMARK(BM_Level4LogicStep)->Unit(benchmark::kMicrosecond);

void BM_Level4ScriptListeners(benchmark::State& state) {
  if (!inLevel(state)) return;
  auto calls = level().listenerCalls();
  for (auto _ : state)
    for (auto& call : calls) call();
  state.counters["listeners"] = static_cast<double>(calls.size());
}
BENCHMARK(BM_Level4ScriptListeners)->Unit(benchmark::kMicrosecond);

}  // namespace
