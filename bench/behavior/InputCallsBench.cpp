// The control query scripts make every step: isKeyDown by name (the call
// resolved once, as a script holds it, with a prepared argument) and called
// directly, against the Input.check it forwards to.

#include <benchmark/benchmark.h>

#include <vector>

#include "behavior/Script.h"
#include "core/Array.h"
#include "core/Class.h"
#include "input/Input.h"
#include "support/SceneBuilder.h"

namespace {

using com::tessary::Input;
using com::tessary::behavior::Script;

void defineControl() {
  Input::define("right", core::make<core::Array>(std::vector<core::Dynamic>{core::Dynamic(39)}));
  Input::simulateKeyPress("right");
}

void BM_InputCheck(benchmark::State& state) {
  defineControl();
  const std::string name = "right";
  for (auto _ : state) benchmark::DoNotOptimize(Input::check(name));
}
BENCHMARK(BM_InputCheck);

void BM_IsKeyDownDirect(benchmark::State& state) {
  defineControl();
  const std::string name = "right";
  for (auto _ : state) benchmark::DoNotOptimize(Script::isKeyDown(name));
}
BENCHMARK(BM_IsKeyDownDirect);

void BM_IsKeyDownByName(benchmark::State& state) {
  scenebuilder::registerAllOnce();
  defineControl();
  const core::StaticMember* call = Script::staticClass().findStatic(core::Name("isKeyDown"));
  if (!call || !call->function) {
    state.SkipWithError("isKeyDown is not registered");
    return;
  }
  const std::vector<core::Dynamic> args{core::Dynamic("right")};
  for (auto _ : state) benchmark::DoNotOptimize(call->function->call(args));
}
BENCHMARK(BM_IsKeyDownByName);

}  // namespace
