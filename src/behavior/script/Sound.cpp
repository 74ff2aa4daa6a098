// Sound calls: the choice of channel among the engine's 32, percentages
// turned into fractions, and neutral answers for a channel number outside 0
// to 31. Playing, pausing, volume and fades belong to the channel.
#include <cmath>

#include "behavior/Script.h"
#include "core/ClassBuilder.h"
#include "behavior/script/Conversions.h"
#include "core/Trace.h"
#include "engine/Data.h"
#include "engine/Engine.h"
#include "models/Sound.h"
#include "models/SoundChannel.h"
#include "utils/LazyStringMap.h"

namespace com::tessary::behavior {

using script::percent;
using models::SoundChannel;

namespace {

// The channel of that number, or null outside 0 to 31.
SoundChannel* channelAt(int32_t n) {
  // Both limits are checked: the fixed count and the real size of the list, which may be shorter.
  // With 32 entries, 31 passes and 32 gives null; with 10 entries, 10 already gives null. Negative
  // numbers are turned away before the cast to an unsigned type.
  Engine* e = Script::engine;
  if (!e || !e->channels || n < 0 || n >= Script::CHANNELS || static_cast<size_t>(n) >= e->channels->size())
    return nullptr;
  return (*e->channels)[n].as<SoundChannel>();
}

// Visits the channels in rising order and passes over numbers that have none. The function
// receives a reference, so it needs no null test.
template <class F>
void forEachChannel(F&& f) {
  for (int32_t i = 0; i < Script::CHANNELS; ++i)
    if (SoundChannel* c = channelAt(i)) f(*c);
}

// The first channel without a playback; a paused one keeps its playback.
SoundChannel* firstFreeChannel() {
  // The lowest free number wins: with 0 and 1 in use and 2 free, channel 2 is taken even if 3 to
  // 31 are free too.
  for (int32_t i = 0; i < Script::CHANNELS; ++i) {
    SoundChannel* c = channelAt(i);
    if (c && !c->currentSound) return c;
  }
  // Reached when every channel is in use and also when there is no engine. The callers trace the
  // same message for both.
  return nullptr;
}

}  // namespace

void Script::mute() {}
void Script::unmute() {}

// An ID that belongs to another kind of resource, such as a font, fails the cast and gives null,
// just as an unknown ID would.
core::Ref<models::Sound> Script::getSound(int32_t ID) {
  return core::Ref<models::Sound>(dynamic_cast<models::Sound*>(Data::get().resource(ID)));
}

core::Ref<models::Sound> Script::getSoundByName(const std::string& name) {
  return Data::get().resourceMap->get(name).asRef<models::Sound>();
}

// The null test comes first, so a missing sound is ignored without a trace. With no free channel
// the new sound is dropped; no channel already in use is interrupted to make room.
void Script::playSound(const core::Ref<models::Sound>& sound) {
  if (!sound) return;
  if (SoundChannel* c = firstFreeChannel())
    c->playSound(sound);
  else
    DD_TRACE("No channels available to play sound");
}

// Chooses its channel as playSound does. A loop keeps that channel from being chosen again for as
// long as it has a playback.
void Script::loopSound(const core::Ref<models::Sound>& sound) {
  if (!sound) return;
  if (SoundChannel* c = firstFreeChannel())
    c->loopSound(sound);
  else
    DD_TRACE("No channels available to loop sound");
}

// Uses the given channel whether or not it is busy, without the search for a free one. A number
// outside the range is ignored without a trace.
void Script::playSoundOnChannel(const core::Ref<models::Sound>& sound, int32_t channel) {
  if (SoundChannel* c = channelAt(channel)) c->playSound(sound);
}

void Script::loopSoundOnChannel(const core::Ref<models::Sound>& sound, int32_t channel) {
  if (SoundChannel* c = channelAt(channel)) c->loopSound(sound);
}

void Script::stopSoundOnChannel(int32_t channel) {
  if (SoundChannel* c = channelAt(channel)) c->stopSound();
}

// The paused sound keeps its playback, so playSound and loopSound do not take its channel before
// it is resumed or stopped.
void Script::pauseSoundOnChannel(int32_t channel) {
  if (SoundChannel* c = channelAt(channel)) c->setPause(true);
}

void Script::resumeSoundOnChannel(int32_t channel) {
  if (SoundChannel* c = channelAt(channel)) c->setPause(false);
}

// The volume is handed on as given, while the target of fadeSoundOnChannel goes through percent
// first.
void Script::setVolumeForChannel(double volume, int32_t channel) {
  if (SoundChannel* c = channelAt(channel)) c->setVolume(volume);
}

void Script::setPanningForChannel(double panning, int32_t channel) {
  if (SoundChannel* c = channelAt(channel)) c->setPanning(panning);
}

void Script::stopAllSounds() {
  forEachChannel([](SoundChannel& c) { c.stopSound(); });
}

void Script::setVolumeForAllSounds(double volume) {
  // The master value must be stored before the loop, because each setVolume call below passes the
  // channel its own unchanged volume just to have the product worked out again. With a channel at
  // 0.5 and a master of 0.4, the clip plays at 0.2.
  SoundChannel::masterVolume = volume;
  // Each channel keeps its own volume; the playing clips take the new product.
  forEachChannel([](SoundChannel& c) { c.setVolume(c.volume); });
}

void Script::fadeInSoundOnChannel(int32_t channel, double time) {
  if (SoundChannel* c = channelAt(channel)) c->fadeInSound(time);
}

void Script::fadeOutSoundOnChannel(int32_t channel, double time) {
  if (SoundChannel* c = channelAt(channel)) c->fadeOutSound(time);
}

// The volume is a percentage and reaches the channel as a fraction, so 50 becomes 0.5. The time is
// passed on unchanged.
void Script::fadeSoundOnChannel(int32_t channel, double time, double volume) {
  if (SoundChannel* c = channelAt(channel)) c->fadeSound(time, percent(volume));
}

void Script::fadeInForAllSounds(double time) {
  forEachChannel([time](SoundChannel& c) { c.fadeInSound(time); });
}

void Script::fadeOutForAllSounds(double time) {
  forEachChannel([time](SoundChannel& c) { c.fadeOutSound(time); });
}

// The target is converted once, while the lambda is built, and every channel then fades to that
// same fraction.
void Script::fadeForAllSounds(double time, double volume) {
  forEachChannel([time, v = percent(volume)](SoundChannel& c) { c.fadeSound(time, v); });
}

// 0 means either that nothing is playing or that the sound is at its start.
double Script::getPositionForChannel(int32_t channel) {
  SoundChannel* c = channelAt(channel);
  if (!c || !c->currentSound) return 0;
  // While paused, the position comes from the channel's own field, the same one
  // setPositionForChannel writes, so a position set during a pause is read back at once.
  if (c->paused) return c->position;
  return c->currentSound->position();
}

// A paused channel only has its stored position changed. A playing one is started again at the new
// position, and a channel without a playback is left alone.
void Script::setPositionForChannel(int32_t channel, int32_t position) {
  SoundChannel* c = channelAt(channel);
  if (!c || !c->currentSound) return;
  if (c->paused) {
    // Resuming starts there.
    c->position = position;
    return;
  }
  // The local reference keeps the clip alive through the restart, even if the channel replaces its
  // currentClip on the way.
  core::Ref<models::Sound> clip = c->currentClip;
  // The restart must use the call that matches the present mode, or a looping sound would play
  // once and stop.
  if (c->looping)
    c->loopSound(clip, position);
  else
    c->playSound(clip, position);
}

// The length is rounded down to a whole number, so 1234.7 gives 1234. It is 0 when the channel has
// no source.
double Script::getSoundLengthForChannel(int32_t channel) {
  SoundChannel* c = channelAt(channel);
  if (!c || !c->currentSource) return 0;
  return std::floor(c->currentSource->length());
}

// Reads the length from the sound's own source, so the sound need not be playing or have a
// channel.
double Script::getSoundLength(const core::Ref<models::Sound>& sound) {
  if (!sound || !sound->src) return 0;
  return std::floor(sound->src->length());
}

void script::registerSound(core::ClassBuilder<Script>& b) {
  using S = Script;
  b.staticMethod("mute", &S::mute)
      .staticMethod("unmute", &S::unmute)
      .staticMethod("getSound", &S::getSound)
      .staticMethod("getSoundByName", &S::getSoundByName)
      .staticMethod("playSound", &S::playSound)
      .staticMethod("loopSound", &S::loopSound)
      .staticMethod("playSoundOnChannel", &S::playSoundOnChannel)
      .staticMethod("loopSoundOnChannel", &S::loopSoundOnChannel)
      .staticMethod("stopSoundOnChannel", &S::stopSoundOnChannel)
      .staticMethod("pauseSoundOnChannel", &S::pauseSoundOnChannel)
      .staticMethod("resumeSoundOnChannel", &S::resumeSoundOnChannel)
      .staticMethod("setVolumeForChannel", &S::setVolumeForChannel)
      .staticMethod("setPanningForChannel", &S::setPanningForChannel)
      .staticMethod("stopAllSounds", &S::stopAllSounds)
      .staticMethod("setVolumeForAllSounds", &S::setVolumeForAllSounds)
      .staticMethod("fadeInSoundOnChannel", &S::fadeInSoundOnChannel)
      .staticMethod("fadeOutSoundOnChannel", &S::fadeOutSoundOnChannel)
      .staticMethod("fadeSoundOnChannel", &S::fadeSoundOnChannel)
      .staticMethod("fadeInForAllSounds", &S::fadeInForAllSounds)
      .staticMethod("fadeOutForAllSounds", &S::fadeOutForAllSounds)
      .staticMethod("fadeForAllSounds", &S::fadeForAllSounds)
      .staticMethod("getPositionForChannel", &S::getPositionForChannel)
      .staticMethod("setPositionForChannel", &S::setPositionForChannel)
      .staticMethod("getSoundLengthForChannel", &S::getSoundLengthForChannel)
      .staticMethod("getSoundLength", &S::getSoundLength);
}

}  // namespace com::tessary::behavior
