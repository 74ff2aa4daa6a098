#include "platform/media/Voice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/media/SoundChannel.h"

namespace platform::media {

Voice::Voice(uint64_t id, std::unique_ptr<AudioSource> source, PlaybackState* state, double startMs, int loops,
             float leftGain, float rightGain)
    : id_(id),
      source_(std::move(source)),
      state_(state),
      loopsLeft_(std::max(loops, 0)),
      gainL_(leftGain),
      gainR_(rightGain),
      targetL_(leftGain),
      targetR_(rightGain) {
  const int64_t rate = source_->rate();
  const int64_t length = source_->lengthFrames();
  startFrame_ = std::clamp<int64_t>(std::llround(std::max(startMs, 0.0) * static_cast<double>(rate) / 1000.0), 0,
                                    length);
  // Output frames whose source position lies before the end (ceiling).
  iterationFrames_ = ((length - startFrame_) * kOutputRate + rate - 1) / rate;
  windowStart_ = startFrame_;
  // Opening the source is the caller's; seeking happens here, on the main
  // thread, before the voice is handed over.
  if (startFrame_ > 0) source_->seek(startFrame_);
  publish();
}

double Voice::lengthMs() const noexcept {
  return static_cast<double>(source_->lengthFrames()) * 1000.0 / source_->rate();
}

void Voice::setGains(float left, float right) {
  targetL_ = left;
  targetR_ = right;
  rampLeft_ = kRampFrames;
  stepL_ = (targetL_ - gainL_) / kRampFrames;
  stepR_ = (targetR_ - gainR_) / kRampFrames;
}

void Voice::restart() {
  played_ = 0;
  // Frames still in the window from the start of the sound are reused.
  if (startFrame_ >= windowStart_ && startFrame_ < windowStart_ + windowCount_) return;
  source_->seek(startFrame_);
  windowStart_ = startFrame_;
  windowCount_ = 0;
  sourceEnded_ = false;
}

bool Voice::ensure(int64_t k) {
  if (k + 1 < windowStart_ + windowCount_) return true;
  if (sourceEnded_) return k < windowStart_ + windowCount_;
  // Keep frame k (the left neighbour of the interpolation) and refill behind it.
  int64_t keepFrom = std::min(k, windowStart_ + windowCount_);
  int drop = static_cast<int>(keepFrom - windowStart_);
  int keep = windowCount_ - drop;
  if (keep > 0 && drop > 0) std::memmove(window_.data(), window_.data() + 2 * drop, sizeof(float) * 2 * keep);
  windowStart_ = keepFrom;
  windowCount_ = std::max(keep, 0);
  while (windowCount_ < kWindowFrames) {
    int n = source_->read(window_.data() + 2 * windowCount_, kWindowFrames - windowCount_);
    if (n <= 0) {
      sourceEnded_ = true;
      break;
    }
    windowCount_ += n;
  }
  return k < windowStart_ + windowCount_;
}

int Voice::mix(float* out, int frames) {
  if (finished_) return 0;
  const int64_t rate = source_->rate();
  for (int i = 0; i < frames; ++i) {
    if (played_ >= iterationFrames_) {
      if (loopsLeft_ > 0 && iterationFrames_ > 0) {
        --loopsLeft_;
        restart();
      } else {
        finished_ = true;
        return i;
      }
    }
    // Source position of this output frame, exact in integers.
    const int64_t num = played_ * rate;
    const int64_t k = startFrame_ + num / kOutputRate;
    const float f = static_cast<float>(num % kOutputRate) / kOutputRate;
    if (!ensure(k)) {
      // The decoder gave fewer frames than the header promised: end here. A
      // source that yields nothing at all does not loop.
      if (played_ == 0) loopsLeft_ = 0;
      played_ = iterationFrames_;
      --i;
      continue;
    }
    const float* a = window_.data() + 2 * (k - windowStart_);
    const float* b = (k + 1 < windowStart_ + windowCount_) ? a + 2 : a;  // hold the last frame
    float l = a[0] + (b[0] - a[0]) * f;
    float r = a[1] + (b[1] - a[1]) * f;
    if (rampLeft_ > 0) {
      gainL_ += stepL_;
      gainR_ += stepR_;
      if (--rampLeft_ == 0) {
        gainL_ = targetL_;
        gainR_ = targetR_;
      }
    }
    out[2 * i] += l * gainL_;
    out[2 * i + 1] += r * gainR_;
    ++played_;
  }
  // Ended with the last frame of this call: report it now, not one call late.
  if (played_ >= iterationFrames_ && (loopsLeft_ == 0 || iterationFrames_ == 0)) {
    finished_ = true;
  }
  return frames;
}

void Voice::publish() {
  double ms;
  if (finished_) {
    ms = lengthMs();
  } else {
    const double rate = source_->rate();
    ms = static_cast<double>(startFrame_) * 1000.0 / rate + static_cast<double>(played_) * 1000.0 / kOutputRate;
    ms = std::min(ms, lengthMs());
  }
  state_->positionMs.store(ms, std::memory_order_relaxed);
}

}  // namespace platform::media
