// Cost of mixing one device buffer (1024 frames, 23.2 ms of sound) with many
// playbacks: decoded effects at the output rate and resampled stereo effects.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/media/Mixer.h"
#include "platform/media/PcmData.h"
#include "platform/media/Sound.h"

using namespace platform::media;

namespace {

// A decoded tone built directly as PCM (no encoder needed here).
core::Ref<Sound> toneSound(int rate, int channels, double seconds) {
  auto pcm = std::make_shared<PcmData>();
  pcm->rate = rate;
  pcm->channels = channels;
  int64_t frames = static_cast<int64_t>(seconds * rate);
  pcm->samples.resize(static_cast<size_t>(frames * channels));
  for (int64_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      pcm->samples[static_cast<size_t>(i * channels + c)] =
          static_cast<int16_t>(8000 * std::sin(2 * 3.14159265 * 440 * static_cast<double>(i) / rate));
  return core::make<Sound>(pcm, nullptr, seconds * 1000);
}

void mixBuffers(benchmark::State& state, int rate, int channels) {
  Mixer::setManual(true);
  auto sound = toneSound(rate, channels, 2.0);
  for (int i = 0; i < state.range(0); ++i) sound->play(0, 100000000);
  std::vector<float> out(2 * Mixer::kBufferFrames);
  for (auto _ : state) {
    Mixer::render(out.data(), Mixer::kBufferFrames);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * Mixer::kBufferFrames * state.range(0));
  Mixer::shutdown();
}

void BM_MixDecoded44k(benchmark::State& state) { mixBuffers(state, 44100, 1); }
void BM_MixResampled22kStereo(benchmark::State& state) { mixBuffers(state, 22050, 2); }

BENCHMARK(BM_MixDecoded44k)->Arg(1)->Arg(32)->Arg(256)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MixResampled22kStereo)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
