// Loader indexing against the size of the data, lazy-table hits against a
// plain map lookup, and the shared animation clock (with allocation counts).

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "core/Trace.h"
#include "engine/Data.h"
#include "io/zrf/actortype/ZrfActorType.h"
#include "io/zrf/snippet/ZrfSnippetDef.h"
#include "models/actor/Animation.h"
#include "models/actor/Sprite.h"
#include "platform/render/Renderer.h"
#include "support/AllocationsAndSlots.h"
#include "support/GameDataSet.h"
#include "utils/LazyIntMap.h"
#include "zrfwriter/ZrfWriter.h"

namespace {

// Times game code that keeps its state in statics, so the order of calls matters. A benchmark over
// Data first has dataSet() write its data, then resets Data so that the next get() builds anew,
// and resets it again at the end; the animation benchmark brackets itself with Animation's reset
// in the same way. Allocation figures are the difference between two readings of one running
// count, taken right before and after the timed loop, so set-up stays out of them.
int64_t allocationCount() {
  return static_cast<int64_t>(testsupport::allocationsAndSlots());
}

// The game's allocator settings, which its renderer sets before anything is
// loaded: free memory at the heap top is kept.
[[maybe_unused]] const bool gameAllocatorSettings = [] {
  platform::render::Renderer::keepFrameMemoryMapped();
  return true;
}();

using com::tessary::Data;
namespace rz = com::tessary::io::zrf;

// One data set per size, kept for the whole run.
gamedata::DataSet& dataSet(int resources) {
  static std::map<int, std::unique_ptr<gamedata::DataSet>> sets;
  // A size not seen before gets a null pointer here, which is what makes the block below fill each
  // set only once.
  auto& slot = sets[resources];
  if (!slot) {
    slot = std::make_unique<gamedata::DataSet>();
    for (int i = 0; i < resources; ++i)
      slot->resources.push_back([i](zrf::io::ZrfWriter& w) {
        auto r = core::make<rz::actortype::ZrfActorType>(w);
        r->allocateNew();
        r->setId(i);
        r->setName("Type " + std::to_string(i));
        r->setEventSnippetID(-1);
        return core::Dynamic(r);
      });
    // One behaviour for every ten resources: 500 gives 50, 5000 gives 500.
    for (int i = 0; i < resources / 10; ++i)
      slot->behaviors.push_back([i](rz::snippet::ZrfSnippetDef& d, zrf::io::ZrfWriter&) {
        d.setId(i);
        d.setName("Behaviour " + std::to_string(i));
      });
  }
  // Written on every call, not just the first, because a set of another size may have been written
  // since: the 5000 run comes between two uses of 500.
  slot->write();
  return *slot;
}

void BM_DataBuild(benchmark::State& state) {
  core::setTraceEnabled(false);
  dataSet(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // The reset is inside the timed loop, so its cost counts too; without it, later iterations
    // would not measure a build.
    Data::resetStatics();
    benchmark::DoNotOptimize(&Data::get());
  }
  Data::resetStatics();
  state.counters["resources"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_DataBuild)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_ResourceHit(benchmark::State& state) {
  dataSet(500);
  Data::resetStatics();
  Data& data = Data::get();
  // Asks for every id once beforehand, so the timed loop meets only entries already looked up.
  for (int i = 0; i < 500; ++i) data.resources->get(i);
  int32_t key = 0;
  const int64_t before = allocationCount();
  for (auto _ : state) {
    benchmark::DoNotOptimize(data.resources->get(key));
    // 7 and 500 share no factor, so all 500 keys come up before one repeats: 0, 7, ... 497, then
    // 504 % 500 = 4.
    key = (key + 7) % 500;
  }
  state.counters["allocs/iter"] =
      benchmark::Counter(static_cast<double>(allocationCount() - before), benchmark::Counter::kAvgIterations);
  Data::resetStatics();
}
BENCHMARK(BM_ResourceHit);

void BM_PlainIntMapHit(benchmark::State& state) {
  auto map = core::make<core::IntMap>();
  for (int i = 0; i < 500; ++i) map->set(i, core::Dynamic(core::make<core::IntMap>()));
  int32_t key = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(map->get(key));
    // Same key order as BM_ResourceHit, so the two rows compare like with like.
    key = (key + 7) % 500;
  }
}
BENCHMARK(BM_PlainIntMapHit);

void BM_AnimationUpdateAll(benchmark::State& state) {
  using com::tessary::models::actor::Animation;
  Animation::resetStatics();
  auto sprite = core::make<com::tessary::models::actor::Sprite>(1, -1, "S", 0, true);
  // One durations array and one sprite serve all 1000 animations.
  auto durations = core::make<core::Array>(std::vector<core::Dynamic>{100, 50, 30, 100});
  for (int i = 0; i < 1000; ++i)
    Animation::create(i, "a", sprite.get(), nullptr, nullptr, true, true, 40, 10, 0, 0, durations, 4, 4, 1);
  const int64_t before = allocationCount();
  for (auto _ : state) Animation::updateAll(10);
  state.counters["allocs/iter"] =
      benchmark::Counter(static_cast<double>(allocationCount() - before), benchmark::Counter::kAvgIterations);
  Animation::resetStatics();
}
BENCHMARK(BM_AnimationUpdateAll);

}  // namespace
