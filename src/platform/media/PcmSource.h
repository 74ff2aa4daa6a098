#pragma once
// Reads frames of a decoded sound for one playback. Refers to the shared PCM,
// which it keeps alive. Its memory is recycled from playback to playback.

#include <memory>

#include "core/Recycled.h"
#include "platform/media/AudioSource.h"
#include "platform/media/PcmData.h"

namespace platform::media {

class PcmSource : public AudioSource, public core::Recycled<PcmSource> {
 public:
  explicit PcmSource(std::shared_ptr<const PcmData> pcm);

  bool seek(int64_t frame) override;
  int read(float* stereo, int frames) override;

 private:
  std::shared_ptr<const PcmData> pcm_;
  int64_t cursor_ = 0;
};

}  // namespace platform::media
