// The image calls on the CPU store: filterImage (negative, 1024 x 1024)
// against the platform's applyFilter it forwards to, and the text form of an
// image both ways. The text benchmarks report bytes of text per second.

#include <benchmark/benchmark.h>

#include "behavior/Script.h"
#include "platform/display/BitmapData.h"
#include "platform/display/ColorMatrixFilter.h"

using com::tessary::behavior::Script;
using platform::display::BitmapData;

namespace {

// The generator starts from a fixed state, so each benchmark gets the same pixels on every run and
// timings can be compared between runs.
core::Ref<BitmapData> noise(int w, int h) {
  auto image = BitmapData::create(w, h, true, 0);
  uint32_t x = 2463534242u;
  for (uint32_t& p : image->mutableData()) {
    // One xorshift step; the three shifts must stay in this order, each working on the result of
    // the one before. A nonzero state never becomes zero, whereas a zero seed would give zero for
    // every pixel.
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    // The OR sets the lowest alpha bit, so 0x00123456 becomes 0x01123456 and alpha is at least 1.
    // Only the stored pixel changes; x carries on unaltered.
    p = x | 0x01000000u;  // never fully transparent
  }
  return image;
}

void BM_FilterImageNegative(benchmark::State& state) {
  auto image = noise(1024, 1024);
  auto filter = Script::createNegativeFilter();
  for (auto _ : state) {
    Script::filterImage(image, filter);
    benchmark::DoNotOptimize(image->data().data());
  }
  state.SetItemsProcessed(state.iterations() * 1024 * 1024);
}
BENCHMARK(BM_FilterImageNegative)->Unit(benchmark::kMillisecond);

void BM_PlatformApplyFilterNegative(benchmark::State& state) {
  auto image = noise(1024, 1024);
  auto filter = Script::createNegativeFilter();
  for (auto _ : state) {
    // The image is both source and destination, so each pass filters the output of the pass
    // before.
    image->applyFilter(*image, image->rect(), platform::geom::Point(0, 0), *filter);
    benchmark::DoNotOptimize(image->data().data());
  }
  state.SetItemsProcessed(state.iterations() * 1024 * 1024);
}
BENCHMARK(BM_PlatformApplyFilterNegative)->Unit(benchmark::kMillisecond);

void BM_ImageToText(benchmark::State& state) {
  auto image = noise(1024, 1024);
  size_t textBytes = 0;
  for (auto _ : state) {
    core::Dynamic text = Script::imageToText(image);
    textBytes = text.asString().size();
    benchmark::DoNotOptimize(text);
  }
  // The image does not change between iterations, so the length from the last one stands for them
  // all.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * textBytes));
}
BENCHMARK(BM_ImageToText)->Unit(benchmark::kMillisecond);

void BM_ImageFromText(benchmark::State& state) {
  // Encoded once before the loop, so only decoding is timed.
  const core::Dynamic text = Script::imageToText(noise(1024, 1024));
  for (auto _ : state) benchmark::DoNotOptimize(Script::imageFromText(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.asString().size()));
}
BENCHMARK(BM_ImageFromText)->Unit(benchmark::kMillisecond);

}  // namespace
