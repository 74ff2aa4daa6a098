/*
 * Serves shared 16-bit samples as stereo floats from a cursor that seek places and read advances.
 */
#include "platform/media/PcmSource.h"

#include <algorithm>

namespace platform::media {

// The pcm must not be null, as its rate and length are read at once.
PcmSource::PcmSource(std::shared_ptr<const PcmData> pcm) : pcm_(std::move(pcm)) {
  rate_ = pcm_->rate;
  length_ = pcm_->frames();
}

bool PcmSource::seek(int64_t frame) {
  cursor_ = std::clamp<int64_t>(frame, 0, length_);
  return true;
}

int PcmSource::read(float* stereo, int frames) {
  // With 100 frames left, a request for 1024 yields 100, then 0.
  int n = static_cast<int>(std::min<int64_t>(frames, length_ - cursor_));
  const int ch = pcm_->channels;
  const int16_t* s = pcm_->samples.data() + cursor_ * ch;
  constexpr float scale = 1.0f / 32768.0f;
  if (ch == 1) {
    for (int i = 0; i < n; ++i) stereo[2 * i] = stereo[2 * i + 1] = s[i] * scale;
  } else {
    for (int i = 0; i < n; ++i) {
      stereo[2 * i] = s[i * ch] * scale;
      stereo[2 * i + 1] = s[i * ch + 1] * scale;
    }
  }
  cursor_ += n;
  return n;
}

}  // namespace platform::media
