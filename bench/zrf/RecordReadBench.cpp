// Reading records through the cursors against a plain loop that decodes the
// same values at the same offsets into the same sums: a file of 1,000,000
// ZrfPoint records, and one of 1,000,000 ZrfActorInstance records (all 13
// fields, names from 1,000 texts; the plain loop takes strings as their
// index). Opening (readData, getRoot) is part of the cursor runs; making the
// copy of the file that the reader takes over, and handing those megabytes
// back when it goes, are not (the plain loop reads the file in place).
// Bound: the actor records through the cursors take at most twice the plain
// loop's time.

#include <benchmark/benchmark.h>

#include <bit>
#include <cstring>
#include <string>

#include "io/zrf/Typedefs.h"
#include "io/zrf/scene/ZrfActorInstance.h"
#include "io/zrf/shape/ZrfPoint.h"
#include "zrf/io/ZrfList.h"
#include "zrf/io/ZrfReader.h"
#include "zrfwriter/ZrfWriter.h"

using namespace com::tessary::io::zrf;

namespace {

constexpr int32_t kRecords = 1'000'000;

const std::vector<uint8_t>& pointFile() {
  static const std::vector<uint8_t> bytes = [] {
    auto w = core::make<zrf::io::ZrfWriter>(Typedefs::get());
    auto list = shape::ZrfPoint::new_ZrfPoint_list(*w);
    list->allocateNew(kRecords);
    for (int32_t i = 0; i < kRecords; ++i) {
      auto& p = list->getNext<shape::ZrfPoint>();
      p.setX(i * 0.5);
      p.setY(-i * 0.25);
    }
    return w->finish(core::Dynamic(list));
  }();
  return bytes;
}

const std::vector<uint8_t>& actorFile() {
  static const std::vector<uint8_t> bytes = [] {
    auto w = core::make<zrf::io::ZrfWriter>(Typedefs::get());
    auto list = scene::ZrfActorInstance::new_ZrfActorInstance_list(*w);
    list->allocateNew(kRecords);
    for (int32_t i = 0; i < kRecords; ++i) {
      auto& a = list->getNext<scene::ZrfActorInstance>();
      a.setAngle(i % 360);
      a.setAid(i);
      a.setCustomized(i % 3 == 0);
      a.setGroupID(i % 7);
      a.setId(i % 50);
      a.setName("actor " + std::to_string(i % 1000));
      a.setScaleX(1);
      a.setScaleY(0.5);
      a.setX(i);
      a.setY(-i);
      a.setZ(i % 4);
      a.setOrderInLayer(i % 100);
    }
    return w->finish(core::Dynamic(list));
  }();
  return bytes;
}

int32_t be32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return static_cast<int32_t>(__builtin_bswap32(v));
}
double beFloat(const uint8_t* p) {
  return std::bit_cast<float>(static_cast<uint32_t>(be32(p)));
}

// The list's first element, found the way a plain decoder would.
size_t firstElement(const std::vector<uint8_t>& b) {
  return static_cast<size_t>(be32(b.data() + 20)) + 8;
}

core::Ref<zrf::io::ZrfReader> openTimed(benchmark::State& state, const std::vector<uint8_t>& file) {
  state.PauseTiming();
  std::vector<uint8_t> copy = file;
  auto reader = core::make<zrf::io::ZrfReader>(Typedefs::get(), false, true);
  state.ResumeTiming();
  reader->readData(std::move(copy));
  return reader;
}

// Lets the reader and its cursor go untimed.
void closeUntimed(benchmark::State& state, core::Ref<zrf::io::ZrfReader>& reader,
                  core::Ref<zrf::io::ZrfList>& list) {
  state.PauseTiming();
  list = nullptr;
  reader = nullptr;
  state.ResumeTiming();
}

void PointsThroughCursors(benchmark::State& state) {
  const auto& file = pointFile();
  for (auto _ : state) {
    auto reader = openTimed(state, file);
    auto list = reader->getRoot().asRef<zrf::io::ZrfList>();
    double sx = 0, sy = 0;
    for (int32_t i = 0, n = list->length(); i < n; ++i) {
      auto& p = list->getNext<shape::ZrfPoint>();
      sx += p.getX();
      sy += p.getY();
    }
    benchmark::DoNotOptimize(sx + sy);
    closeUntimed(state, reader, list);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size()));
}
BENCHMARK(PointsThroughCursors)->Unit(benchmark::kMillisecond);

void PointsPlainLoop(benchmark::State& state) {
  const auto& file = pointFile();
  for (auto _ : state) {
    const uint8_t* at = file.data() + firstElement(file);
    double sx = 0, sy = 0;
    for (int32_t i = 0; i < kRecords; ++i, at += 8) {
      sx += beFloat(at);
      sy += beFloat(at + 4);
    }
    benchmark::DoNotOptimize(sx + sy);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size()));
}
BENCHMARK(PointsPlainLoop)->Unit(benchmark::kMillisecond);

void ActorsThroughCursors(benchmark::State& state) {
  const auto& file = actorFile();
  for (auto _ : state) {
    auto reader = openTimed(state, file);
    auto list = reader->getRoot().asRef<zrf::io::ZrfList>();
    double floats = 0;
    int64_t ints = 0;
    size_t names = 0;
    for (int32_t i = 0, n = list->length(); i < n; ++i) {
      auto& a = list->getNext<scene::ZrfActorInstance>();
      floats += a.getAngle() + a.getScaleX() + a.getScaleY();
      ints += a.getAid() + a.getCustomized() + a.getGroupID() + a.getId() + a.getX() + a.getY() + a.getZ() +
              a.getOrderInLayer() + a.getSnippets().length();
      names += a.getName().size();
    }
    benchmark::DoNotOptimize(floats);
    benchmark::DoNotOptimize(ints);
    benchmark::DoNotOptimize(names);
    closeUntimed(state, reader, list);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size()));
}
BENCHMARK(ActorsThroughCursors)->Unit(benchmark::kMillisecond);

void ActorsPlainLoop(benchmark::State& state) {
  const auto& file = actorFile();
  for (auto _ : state) {
    const uint8_t* at = file.data() + firstElement(file);
    double floats = 0;
    int64_t ints = 0;
    size_t names = 0;
    for (int32_t i = 0; i < kRecords; ++i, at += 49) {
      floats += beFloat(at) + beFloat(at + 21) + beFloat(at + 25);
      ints += be32(at + 4) + (at[8] != 0) + be32(at + 9) + be32(at + 13) + be32(at + 29) + be32(at + 33) +
              be32(at + 37) + be32(at + 41) + be32(at + 45);
      names += static_cast<size_t>(be32(at + 17));
    }
    benchmark::DoNotOptimize(floats);
    benchmark::DoNotOptimize(ints);
    benchmark::DoNotOptimize(names);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size()));
}
BENCHMARK(ActorsPlainLoop)->Unit(benchmark::kMillisecond);

}  // namespace
