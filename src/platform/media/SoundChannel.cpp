/*
 * Passes stop and volume changes to the mixer under the voice's id, and reports the position the
 * voice publishes until a stop freezes it.
 */
#include "platform/media/SoundChannel.h"

#include "core/ClassBuilder.h"
#include "platform/events/Event.h"
#include "platform/events/EventNames.h"
#include "platform/media/Mixer.h"

namespace platform::media {

DD_DEFINE_CLASS(SoundChannel, "platform.media.SoundChannel")

void SoundChannel::registerClass() {
  core::ClassBuilder<SoundChannel>{staticClass()}.parent<events::EventDispatcher>();
}

SoundChannel::SoundChannel(uint64_t voiceId, const SoundTransform& transform)
    : voiceId_(voiceId), transform_(transform) {}

double SoundChannel::position() const {
  return stopped_ ? stoppedAt_ : state_.positionMs.load(std::memory_order_relaxed);
}

void SoundChannel::markStoppedByMixer() {
  if (stopped_) return;
  stoppedAt_ = state_.positionMs.load(std::memory_order_relaxed);
  stopped_ = true;
}

void SoundChannel::stop() {
  if (stopped_) return;
  // Marks first, which saves the last published position and makes a second stop() return before
  // it reaches the mixer.
  markStoppedByMixer();
  Mixer::stop(voiceId_);
}

void SoundChannel::setSoundTransform(const SoundTransform& transform) {
  // Stored even after a stop, so soundTransform() reads back the last value set though the mixer
  // is no longer told.
  transform_ = transform;
  if (!stopped_) Mixer::setTransform(voiceId_, transform);
}

void SoundChannel::complete() {
  if (endHandler_) endHandler_->playbackEnded(*this);
  events::Event e(events::names::SOUND_COMPLETE);
  dispatchEvent(e);
}

}  // namespace platform::media
