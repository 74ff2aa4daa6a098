// The listener-list search: Utils.indexOf over 64 function handles against
// std::find over their raw pointers, both looking for the last entry.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "utils/Utils.h"

using com::tessary::utils::Utils;

namespace {

// Searches a list of distinct function handles for its last entry, so a front-to-back search
// passes 63 others before it matches. One row goes through Dynamic values in an Array, the other
// through bare pointers in a vector, and both build their lists before timing starts.
constexpr int kHandles = 64;

std::vector<core::Ref<core::Function>> makeHandles() {
  std::vector<core::Ref<core::Function>> out;
  for (int i = 0; i < kHandles; ++i)
    out.push_back(core::Function::make([](core::Args) { return core::Dynamic(); }));
  return out;
}

void BM_UtilsIndexOf(benchmark::State& state) {
  auto handles = makeHandles();
  auto list = core::make<core::Array>();
  for (const auto& h : handles) list->push(core::Dynamic(h));
  const core::Dynamic wanted(handles.back());
  for (auto _ : state) {
    benchmark::DoNotOptimize(list.get());
    benchmark::DoNotOptimize(Utils::indexOf(*list, wanted));
  }
}
BENCHMARK(BM_UtilsIndexOf);

void BM_StdFindRawPointers(benchmark::State& state) {
  auto handles = makeHandles();
  std::vector<const core::Function*> pointers;
  // These pointers own nothing; handles must outlive them.
  for (const auto& h : handles) pointers.push_back(h.get());
  const core::Function* wanted = handles.back().get();
  for (auto _ : state) {
    // Makes the contents count as possibly changed, so the search cannot be computed once and
    // reused.
    benchmark::DoNotOptimize(pointers.data());
    benchmark::DoNotOptimize(std::find(pointers.begin(), pointers.end(), wanted) - pointers.begin());
  }
}
BENCHMARK(BM_StdFindRawPointers);

}  // namespace
