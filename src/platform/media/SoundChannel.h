#pragma once
// One playback of a Sound, as the engine sees it: its position, its volume
// and pan, stop, and the end of the playback after its last sample: first the
// owner's end handler, then the "soundComplete" event. Made by Sound::play;
// the mixer keeps it alive until the playback ends. Holds the published
// playback state that the mixer's voice writes. Its memory is recycled, so
// playing sound after sound allocates no channels.

#include <atomic>
#include <cstdint>

#include "core/Recycled.h"
#include "platform/events/EventDispatcher.h"
#include "platform/media/SoundTransform.h"

namespace platform::media {

// What the main thread may read while the voice plays.
struct PlaybackState {
  std::atomic<double> positionMs{0};
};

class SoundChannel : public events::EventDispatcher, public core::Recycled<SoundChannel> {
  DD_OBJECT(SoundChannel)

 public:
  // Told once, in the completion phase, that the playback played its last
  // sample (never after stop). Set by whoever plays the sound and cleared by
  // it before it goes: the channel keeps a plain pointer.
  class EndHandler {
   public:
    virtual void playbackEnded(SoundChannel& channel) = 0;

   protected:
    ~EndHandler() = default;
  };

  SoundChannel(uint64_t voiceId, const SoundTransform& transform);

  // Milliseconds from the start of the sound to the sample playing now, within
  // the current loop iteration; at the end after the last sample; at the stop
  // point after stop().
  double position() const;
  // Silences the playback at once. A stopped playback never completes.
  void stop();
  bool stopped() const noexcept { return stopped_; }

  const SoundTransform& soundTransform() const noexcept { return transform_; }
  // Takes effect within one mixer buffer, gliding over about 5 ms.
  void setSoundTransform(const SoundTransform& transform);

  void setEndHandler(EndHandler* handler) noexcept { endHandler_ = handler; }
  EndHandler* endHandler() const noexcept { return endHandler_; }

  uint64_t voiceId() const noexcept { return voiceId_; }
  // For the mixer: the playback was stopped without a command from here (its
  // sound was closed, or the mixer shut down).
  void markStoppedByMixer();
  // For the mixer: what its voice publishes; lives as long as this channel,
  // which the mixer keeps until the voice is back.
  PlaybackState& playbackState() noexcept { return state_; }
  // For the mixer: the playback ended; the end handler, then "soundComplete".
  void complete();

 private:
  uint64_t voiceId_;
  PlaybackState state_;
  SoundTransform transform_;
  EndHandler* endHandler_ = nullptr;
  bool stopped_ = false;
  double stoppedAt_ = 0;
};

}  // namespace platform::media
