#pragma once
// One playback of a Sound, as the engine sees it: its position, its volume
// and pan, stop, and the "soundComplete" event after its last sample. Made by
// Sound::play; the mixer keeps it alive until the playback ends. Shares the
// published playback state with the mixer's voice.

#include <cstdint>
#include <memory>

#include "platform/events/EventDispatcher.h"
#include "platform/media/SoundTransform.h"

namespace platform::media {

struct PlaybackState;

class SoundChannel : public events::EventDispatcher {
  DD_OBJECT(SoundChannel)

 public:
  SoundChannel(uint64_t voiceId, std::shared_ptr<const PlaybackState> state, const SoundTransform& transform);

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

  uint64_t voiceId() const noexcept { return voiceId_; }
  // For the mixer: the playback was stopped without a command from here (its
  // sound was closed, or the mixer shut down).
  void markStoppedByMixer();

 private:

  uint64_t voiceId_;
  std::shared_ptr<const PlaybackState> state_;
  SoundTransform transform_;
  bool stopped_ = false;
  double stoppedAt_ = 0;
};

}  // namespace platform::media
