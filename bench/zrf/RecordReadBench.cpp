// Reading records through the cursors against a plain loop that decodes the
// same values at the same offsets into the same sums: a file of 1,000,000
// ZrfPoint records, and one of 1,000,000 ZrfActorInstance records (all 13
// fields, names from 1,000 texts). Two plain loops over the actor records:
// ActorsPlainLoopStringIndex takes each string as its index in the string
// table and adds the snippet list's offset as it stands; ActorsPlainLoop
// decodes the string table into texts as the reader does and adds each name's
// length, and reads the snippet list's length from its head when the record
// has one. Opening (readData, getRoot) is part of the cursor runs, decoding
// the string table part of the decoding plain loop. All read a fresh copy of
// the file, made (and handed back) untimed, so that all find its bytes in the
// same caches.
// Bound: the actor records through the cursors take at most twice the time of
// the plain loop that takes strings as their index.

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

// The string table decoded the way a plain decoder would: count, offsets,
// each text its length and bytes.
std::vector<std::string> plainStrings(const std::vector<uint8_t>& b) {
  const uint8_t* table = b.data() + be32(b.data() + 12);
  std::vector<std::string> texts(static_cast<size_t>(be32(table)));
  for (size_t i = 0; i < texts.size(); ++i) {
    const uint8_t* at = b.data() + be32(table + 4 + 4 * i);
    texts[i].assign(reinterpret_cast<const char*>(at + 4), static_cast<size_t>(be32(at)));
  }
  return texts;
}

// The copy of the file that a run reads, made untimed.
std::vector<uint8_t> copyUntimed(benchmark::State& state, const std::vector<uint8_t>& file) {
  state.PauseTiming();
  std::vector<uint8_t> copy = file;
  state.ResumeTiming();
  return copy;
}

// Hands a run's copy back untimed.
void dropUntimed(benchmark::State& state, std::vector<uint8_t>& copy) {
  state.PauseTiming();
  std::vector<uint8_t>().swap(copy);
  state.ResumeTiming();
}

// Hands the sums to the optimiser as values: a running sum whose address an
// asm operand takes lives in memory in any loop that also holds a call (the
// cursors' rare out-of-line reads), which would time the sums' stores rather
// than the reads.
template <class... T>
void keep(T... sums) {
  (benchmark::DoNotOptimize(static_cast<const T&>(sums)), ...);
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
    keep(sx + sy);
    closeUntimed(state, reader, list);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size()));
}
BENCHMARK(PointsThroughCursors)->Unit(benchmark::kMillisecond);

void PointsPlainLoop(benchmark::State& state) {
  const auto& file = pointFile();
  for (auto _ : state) {
    std::vector<uint8_t> copy = copyUntimed(state, file);
    const uint8_t* at = copy.data() + firstElement(copy);
    double sx = 0, sy = 0;
    for (int32_t i = 0; i < kRecords; ++i, at += 8) {
      sx += beFloat(at);
      sy += beFloat(at + 4);
    }
    keep(sx + sy);
    dropUntimed(state, copy);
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
    keep(floats, ints, names);
    closeUntimed(state, reader, list);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size()));
}
BENCHMARK(ActorsThroughCursors)->Unit(benchmark::kMillisecond);

void ActorsPlainLoopStringIndex(benchmark::State& state) {
  const auto& file = actorFile();
  for (auto _ : state) {
    std::vector<uint8_t> copy = copyUntimed(state, file);
    const uint8_t* at = copy.data() + firstElement(copy);
    double floats = 0;
    int64_t ints = 0;
    size_t names = 0;
    for (int32_t i = 0; i < kRecords; ++i, at += 49) {
      floats += beFloat(at) + beFloat(at + 21) + beFloat(at + 25);
      ints += be32(at + 4) + (at[8] != 0) + be32(at + 9) + be32(at + 13) + be32(at + 29) + be32(at + 33) +
              be32(at + 37) + be32(at + 41) + be32(at + 45);
      names += static_cast<size_t>(be32(at + 17));
    }
    keep(floats, ints, names);
    dropUntimed(state, copy);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size()));
}
BENCHMARK(ActorsPlainLoopStringIndex)->Unit(benchmark::kMillisecond);

void ActorsPlainLoop(benchmark::State& state) {
  const auto& file = actorFile();
  for (auto _ : state) {
    std::vector<uint8_t> copy = copyUntimed(state, file);
    const uint8_t* data = copy.data();
    const std::vector<std::string> texts = plainStrings(copy);
    const uint8_t* at = data + firstElement(copy);
    double floats = 0;
    int64_t ints = 0;
    size_t names = 0;
    for (int32_t i = 0; i < kRecords; ++i, at += 49) {
      const int32_t snippets = be32(at + 45);
      floats += beFloat(at) + beFloat(at + 21) + beFloat(at + 25);
      ints += be32(at + 4) + (at[8] != 0) + be32(at + 9) + be32(at + 13) + be32(at + 29) + be32(at + 33) +
              be32(at + 37) + be32(at + 41) + (snippets != 0 ? be32(data + snippets) : 0);
      names += texts[static_cast<size_t>(be32(at + 17))].size();
    }
    keep(floats, ints, names);
    dropUntimed(state, copy);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size()));
}
BENCHMARK(ActorsPlainLoop)->Unit(benchmark::kMillisecond);

}  // namespace
