#pragma once
// A sequential reader of one sound's frames, as the mixer pulls them: decoded
// PCM in memory or a Vorbis stream decoding from compressed bytes. Each
// playback owns its own source; a source only refers to the sound's shared,
// immutable data, so it stays valid after the sound is closed.

#include <cstdint>

namespace platform::media {

class AudioSource {
 public:
  virtual ~AudioSource() = default;

  int rate() const noexcept { return rate_; }
  int64_t lengthFrames() const noexcept { return length_; }

  // Moves the read cursor to a frame (0 .. lengthFrames). False on failure.
  virtual bool seek(int64_t frame) = 0;
  // Reads up to `frames` frames at the cursor as interleaved stereo floats
  // (mono is copied to both sides; beyond two channels the first two are
  // used). Returns the number read, 0 at the end. Never blocks, never does
  // file I/O: the mixer calls it on the audio thread.
  virtual int read(float* stereo, int frames) = 0;

 protected:
  int rate_ = 44100;
  int64_t length_ = 0;
};

}  // namespace platform::media
