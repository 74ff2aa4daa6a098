// One logic step of the packaged level "4" with every creature live and the
// player walking right, against the 10 ms step (the bound is 1000 us): the
// whole step, and the listeners of the game's scripts alone (their share).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "e2e/Level4.h"
#include "engine/Engine.h"

namespace {

playthrough::Level4& level() {
  static std::unique_ptr<playthrough::Level4> l = [] {
    setenv("PLATFORM_ASSET_ROOT", DD_GAME_ASSET_DIR, 1);
    return std::make_unique<playthrough::Level4>();
  }();
  return *l;
}

void BM_Level4LogicStep(benchmark::State& state) {
  level();  // makes the engine
  auto& e = *com::tessary::Engine::engine;
  for (auto _ : state) e.update(10);
}
BENCHMARK(BM_Level4LogicStep)->Unit(benchmark::kMicrosecond);

void BM_Level4ScriptListeners(benchmark::State& state) {
  auto calls = level().listenerCalls();
  for (auto _ : state)
    for (auto& call : calls) call();
  state.counters["listeners"] = static_cast<double>(calls.size());
}
BENCHMARK(BM_Level4ScriptListeners)->Unit(benchmark::kMicrosecond);

}  // namespace
