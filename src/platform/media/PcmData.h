#pragma once
// A whole sound decoded into 16-bit PCM at its own rate and channel count.
// Shared read-only by the sound and every playback of it.

#include <cstdint>
#include <vector>

namespace platform::media {

struct PcmData {
  int rate = 44100;
  int channels = 1;
  std::vector<int16_t> samples;  // interleaved

  int64_t frames() const noexcept { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }
};

}  // namespace platform::media
