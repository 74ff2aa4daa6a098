// One manager step over 1,000 running two-value tweens, each with an update
// callback, against a hand-written loop doing the same arithmetic, curve call
// and callback over plain structs.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <vector>

#include "utils/motion/Easing.h"
#include "utils/motion/TweenFloat2.h"
#include "utils/motion/TweenManager.h"

using namespace com::tessary::utils::motion;

namespace {

// Steps 1000 tweens by 10 per iteration, once through TweenManager and once through a plain loop.
// Both rows use the same start and end values, duration and linear curve, and count callbacks in a
// local variable. The manager's tweens live in static state, so that row resets it before and
// after.
constexpr int kTweens = 1000;

void BM_TweenManagerStep(benchmark::State& state) {
  TweenManager::resetStatics();
  std::vector<core::Ref<TweenFloat2>> tweens;
  int64_t updates = 0;
  auto onUpdate = core::Function::make([&updates](core::Args) {
    ++updates;
    return core::Dynamic();
  });
  for (int i = 0; i < kTweens; ++i) {
    auto t = core::make<TweenFloat2>();
    // With INT_MAX as duration no tween ends during the run: at 10 a step that takes over 214
    // million steps.
    t->tween(0, 100 + i, 50, -50, Easing::linear, INT_MAX)->doOnUpdate(onUpdate);
    tweens.push_back(t);
  }
  for (auto _ : state) TweenManager::update(10);
  benchmark::DoNotOptimize(updates);
  state.SetItemsProcessed(state.iterations() * kTweens);
  // onUpdate refers to the local count, so the running tweens are cleared before it goes out of
  // scope.
  TweenManager::resetStatics();
}
BENCHMARK(BM_TweenManagerStep);

struct PlainTween {
  double start1, end1, value1, start2, end2, value2;
  int32_t time, duration;
  // Borrowed from Easing::linear, not owned.
  const EasingFunction* easing;
  std::function<void()> onUpdate;
};

void BM_HandWrittenStep(benchmark::State& state) {
  std::vector<PlainTween> tweens;
  int64_t updates = 0;
  for (int i = 0; i < kTweens; ++i)
    tweens.push_back(
        {0, 100.0 + i, 0, 50, -50, 50, 0, INT_MAX, Easing::linear.get(), [&updates] { ++updates; }});
  for (auto _ : state) {
    // Runs from last to first; the test comes before the decrement, so the unsigned index stops
    // after 0.
    for (size_t i = tweens.size(); i-- > 0;) {
      PlainTween& t = tweens[i];
      // Adds in 64 bits, as 2147483640 + 10 would overflow int32_t, then clamps to the duration.
      t.time = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(t.time) + 10, t.duration));
      const double e = t.easing->apply(static_cast<double>(t.time) / static_cast<double>(t.duration));
      t.value1 = (1 - e) * t.start1 + t.end1 * e;
      t.value2 = (1 - e) * t.start2 + t.end2 * e;
      if (t.onUpdate) t.onUpdate();
    }
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(updates);
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_HandWrittenStep);

}  // namespace
