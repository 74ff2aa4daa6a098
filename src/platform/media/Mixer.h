#pragma once
// The sound mixer: SDL's audio device (44100 Hz, stereo, 32-bit float,
// 1024-frame buffers) fed by our own mixing of every playback. The device
// callback only mixes; commands from the main thread travel through a queue
// swapped under a short lock, positions come back through atomics, and ended
// playbacks come back through a queue that the frame loop's completion phase
// drains (pump), where each ended playback's end handler runs and its
// "soundComplete" is dispatched, on the main thread. Without a usable device
// it runs as a null device, advancing with sys::getTimer() in pump. The mixer
// owns every live voice and keeps the SoundChannel of each alive until the
// playback ends. Once as many playbacks as ever have run at once, starting
// and ending those of decoded effects allocates nothing: voices, sources and
// channels reuse their memory and every queue keeps its room (a stream still
// opens a decoder of its own for each playback).
//
// Tests: setManual(true), then render() exactly the frames they want and
// pump() to receive completions.

#include <cstdint>
#include <functional>
#include <memory>

#include "core/Ref.h"
#include "platform/media/SoundTransform.h"

namespace platform::media {

class AudioSource;
class Sound;
class SoundChannel;

class Mixer {
 public:
  static constexpr int kRate = 44100;
  static constexpr int kChannels = 2;
  static constexpr int kBufferFrames = 1024;
  static constexpr int kMaxPlaybacks = 256;
  // Playbacks at once that start without the heap: their channels, voices and
  // decoded sources wait on free lists from the mixer's start, so a sound
  // started in a steady frame allocates nothing unless more play at once.
  static constexpr int kWorkingPlaybacks = 16;

  // Runs one dispatch; the application passes its uncaught-error guard.
  using Guard = std::function<void(const std::function<void()>& dispatch)>;

  // Manual mode stops the device callback; render() then mixes on demand.
  static void setManual(bool manual);
  static bool manual();
  // Mixes exactly `frames` stereo frames into out (overwritten), on the
  // calling thread; positions and completions follow. Manual mode only.
  static void render(float* out, int frames);
  // The completion phase: advances the null device, then completes each
  // playback that ended (end handler, then "soundComplete"), in the order
  // they ended.
  static void pump(const Guard& guard = nullptr);

  // Playbacks started and not yet handed back (the limit is kMaxPlaybacks).
  static int playbackCount();
  // Whether SDL's audio device is open (false: manual mode not yet left, or
  // the null device).
  static bool deviceOpen();
  // Closes the device and drops every playback without completion events.
  static void shutdown();

  // For Sound and SoundChannel.
  static core::Ref<SoundChannel> start(Sound* owner, std::unique_ptr<AudioSource> source, double startMs,
                                       int loops, const SoundTransform& transform);
  static void stop(uint64_t voiceId);
  static void setTransform(uint64_t voiceId, const SoundTransform& transform);
  // Stops every playback of a sound, without completion events.
  static void stopAllOf(const Sound* owner);
};

}  // namespace platform::media
