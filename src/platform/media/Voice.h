#pragma once
// One playback inside the mixer: its source, start point, loop count, gains
// and output-frame counter. Created on the main thread, handed to the mixer,
// mixed only by the mixing thread, and handed back to the main thread (which
// deletes it) when it ends or is stopped. Owns its source; writes the
// published state that the playback's SoundChannel holds (the mixer keeps
// that channel alive for as long as the voice). Its memory is recycled: the
// next playback's voice takes the block of one that ended.

#include <array>
#include <cstdint>
#include <memory>

#include "core/Recycled.h"
#include "platform/media/AudioSource.h"

namespace platform::media {

struct PlaybackState;

class Voice : public core::Recycled<Voice> {
 public:
  static constexpr int kOutputRate = 44100;
  // Gain changes glide over this many output frames (about 5 ms).
  static constexpr int kRampFrames = 220;
  // Decoded source frames kept at once: a fixed buffer, whatever the length.
  static constexpr int kWindowFrames = 2048;

  Voice(uint64_t id, std::unique_ptr<AudioSource> source, PlaybackState* state, double startMs, int loops,
        float leftGain, float rightGain);

  uint64_t id() const noexcept { return id_; }
  bool finished() const noexcept { return finished_; }
  double lengthMs() const noexcept;

  // Glides to new gains over kRampFrames.
  void setGains(float left, float right);
  // Adds up to `frames` stereo frames to `out` and returns how many it added:
  // fewer when the last sample of the last iteration came first. finished()
  // is true from the call that mixed that sample on.
  int mix(float* out, int frames);
  // Publishes the current position for the main thread.
  void publish();

 private:
  // Makes source frames k and k + 1 available in the window. False when the
  // source ran out before frame k.
  bool ensure(int64_t k);
  void restart();

  uint64_t id_;
  std::unique_ptr<AudioSource> source_;
  PlaybackState* state_;
  int64_t startFrame_ = 0;       // source frame where each iteration begins
  int64_t iterationFrames_ = 0;  // output frames in one iteration
  int loopsLeft_ = 0;
  int64_t played_ = 0;  // output frames into the current iteration
  bool finished_ = false;

  float gainL_, gainR_, targetL_, targetR_, stepL_ = 0, stepR_ = 0;
  int rampLeft_ = 0;

  std::array<float, 2 * kWindowFrames> window_{};
  int64_t windowStart_ = 0;  // source frame of window_[0]
  int windowCount_ = 0;
  bool sourceEnded_ = false;
};

}  // namespace platform::media
