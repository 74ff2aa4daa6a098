// 1,000 animated-bitmap updates that stay on their frame, against a plain
// loop doing the same timer arithmetic over plain structs. Budget: at most 3
// times the plain loop.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "graphics/BitmapAnimation.h"
#include "models/actor/Animation.h"
#include "platform/display/BitmapData.h"

namespace {

using com::tessary::graphics::BitmapAnimation;
using com::tessary::models::actor::Animation;

constexpr int kUpdates = 1000;

// Frames so long that no update in the run reaches the next one.
core::Ref<Animation> longFrames() {
  auto durations = core::make<core::Array>();
  for (int i = 0; i < 4; ++i) durations->push(core::Dynamic(1 << 30));
  auto m = core::make<Animation>(1, "idle", nullptr, nullptr, nullptr, true, false, 16, 4, 0, 0, durations, 4, 4, 1);
  m->frames.assign(4, platform::display::BitmapData::create(4, 4));
  return m;
}

// The timed round in a function of its own, so that the animation is held in
// a register across the calls: reloaded from the stack instead, as the
// benchmark's own frame happened to lay it out, the load can wait on the
// timer just stored whenever the two addresses alias, and the row moved with
// code that does not touch the animation.
__attribute__((noinline)) void updates(BitmapAnimation& anim) {
  for (int i = 0; i < kUpdates; ++i) anim.update(10);
}

void BM_BitmapAnimationUpdate(benchmark::State& state) {
  auto anim = core::make<BitmapAnimation>(longFrames());
  for (auto _ : state) {
    updates(*anim);
    anim->timer = 0;  // stays far from the frame's end
  }
  benchmark::DoNotOptimize(anim->timer);
  state.SetItemsProcessed(state.iterations() * kUpdates);
}
BENCHMARK(BM_BitmapAnimationUpdate);

// The same arithmetic: add the elapsed time, compare with the frame's
// duration read from a list.
struct PlainTimer {
  double timer = 0;
  int32_t frame = 0;
  int32_t numFrames = 4;
  std::vector<int32_t> durations = std::vector<int32_t>(4, 1 << 30);
  bool looping = true, sync = false;
};

__attribute__((noinline)) void plainUpdate(PlainTimer& t, double elapsed) {
  if (t.sync && t.looping) return;
  t.timer += elapsed;
  if (t.numFrames < 1) return;
  const int32_t d = t.frame < static_cast<int32_t>(t.durations.size()) ? t.durations[t.frame] : 0;
  if (!(t.timer > d)) return;
  t.timer -= d;
  ++t.frame;
}

void BM_PlainTimerLoop(benchmark::State& state) {
  PlainTimer t;
  for (auto _ : state) {
    for (int i = 0; i < kUpdates; ++i) plainUpdate(t, 10);
    t.timer = 0;
  }
  benchmark::DoNotOptimize(t.timer);
  state.SetItemsProcessed(state.iterations() * kUpdates);
}
BENCHMARK(BM_PlainTimerLoop);

}  // namespace
