// Steps of the physics world on two scenes: a 20-row pyramid of 210 boxes, and a field
// of circles and boxes dropped between two walls (1,000 and 2,000 bodies). Each run
// builds its scene untimed and times 1,000 steps of step(0.01, 3, 3); the counters give
// microseconds per step for the first 100 steps and for the rest, measured in the
// thread's CPU time (so that other load on the machine does not count), and the label
// a checksum of the final poses (equal across processes when the simulation is
// deterministic). Bounds: the pyramid at most 210 us per step, the 1,000-body
// field at most 650 us, the 2,000-body field at most 2.2 times the 1,000-body one.
#include <benchmark/benchmark.h>

#include <ctime>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "support/PhysicsStepScenes.h"

namespace {

using stepscenes::buildField;
using stepscenes::buildPyramid;
using stepscenes::World;

// The 1,000-body field's per-step time of each repetition, so that the k-th
// repetition of the 2,000-body field is set against the k-th of the 1,000.
std::vector<double> g_field1000PerStep;
size_t g_field2000Runs = 0;

double cpuMicros() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) * 1e-3;
}

void runScene(benchmark::State& state, void (*build)(World&, int), int arg) {
  double first = 0.0, rest = 0.0;
  uint64_t checksum = 0;
  for (auto _ : state) {
    World w;
    build(w, arg);
    const double t0 = cpuMicros();
    for (int i = 0; i < 100; ++i) {
      w.world->step(0.01, 3, 3);
      w.world->clearForces();
    }
    const double t1 = cpuMicros();
    for (int i = 100; i < 1000; ++i) {
      w.world->step(0.01, 3, 3);
      w.world->clearForces();
    }
    const double t2 = cpuMicros();
    const double a = t1 - t0;
    const double b = t2 - t1;
    first += a / 100.0;
    rest += b / 900.0;
    state.SetIterationTime((a + b) * 1e-6);
    checksum = w.checksum();
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["us_per_step_first100"] = first / runs;
  state.counters["us_per_step_rest"] = rest / runs;
  const double perStep = (first * 100.0 + rest * 900.0) / 1000.0 / runs;
  state.counters["us_per_step"] = perStep;
  if (arg == 40) g_field1000PerStep.push_back(perStep);
  if (arg == 80 && g_field2000Runs < g_field1000PerStep.size())
    state.counters["scaling_vs_1000"] = perStep / g_field1000PerStep[g_field2000Runs];
  if (arg == 80) ++g_field2000Runs;
  char label[40];
  std::snprintf(label, sizeof label, "checksum=%016llx", static_cast<unsigned long long>(checksum));
  state.SetLabel(label);
}

void BM_WorldPyramid(benchmark::State& state) {
  runScene(state, [](World& w, int) { buildPyramid(w); }, 0);
}
BENCHMARK(BM_WorldPyramid)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_WorldField(benchmark::State& state) {
  runScene(state, buildField, static_cast<int>(state.range(0)));
}
// 40 columns give 1,000 bodies, 80 columns 2,000.
BENCHMARK(BM_WorldField)->Arg(40)->Arg(80)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
