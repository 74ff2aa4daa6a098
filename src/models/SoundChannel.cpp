/*
 * Drives one playback at a time from start to end. Starting a clip stops the old playback, plays
 * the new one, applies volume and pan, and registers this channel as end handler. When the
 * playback ends by itself, playbackEnded either restarts the clip at 0 or tells the engine that
 * the channel has finished. Every deliberate stop calls unlisten before stop, so it is not
 * mistaken for such an end. Fades go through the tween, whose updates write volume and reapply the
 * transform.
 */
#include "models/SoundChannel.h"

#include "core/ClassBuilder.h"
#include "engine/Engine.h"
#include "models/Sound.h"
#include "utils/motion/Easing.h"
#include "utils/motion/TweenManager.h"

namespace com::tessary::models {

DD_DEFINE_CLASS(SoundChannel, "com.tessary.models.SoundChannel")

double SoundChannel::masterVolume = 1.0;
bool SoundChannel::mute = false;

void SoundChannel::registerClass() {
  core::ClassBuilder<SoundChannel>(staticClass())
      .field("currentSource", &SoundChannel::currentSource)
      .field("currentSound", &SoundChannel::currentSound)
      .field("currentClip", &SoundChannel::currentClip)
      .valueField("transform", &SoundChannel::transform)
      .field("volume", &SoundChannel::volume)
      .field("panning", &SoundChannel::panning)
      .field("channelNum", &SoundChannel::channelNum)
      .field("looping", &SoundChannel::looping)
      .field("paused", &SoundChannel::paused)
      .field("position", &SoundChannel::position)
      .field("tweenVolume", &SoundChannel::tweenVolume)
      .dynamicMethod("playSound",
                     [](SoundChannel& c, core::Args a) {
                       return core::Dynamic(c.playSound(core::arg(a, 0).asRef<Sound>(), core::arg(a, 1).toFloat()));
                     })
      .dynamicMethod("loopSound",
                     [](SoundChannel& c, core::Args a) {
                       return core::Dynamic(c.loopSound(core::arg(a, 0).asRef<Sound>(), core::arg(a, 1).toFloat()));
                     })
      .method("setPause", &SoundChannel::setPause)
      .method("stopSound", &SoundChannel::stopSound)
      .method("setVolume", &SoundChannel::setVolume)
      .method("setPanning", &SoundChannel::setPanning)
      .method("fadeInSound", &SoundChannel::fadeInSound)
      .method("fadeOutSound", &SoundChannel::fadeOutSound)
      .method("fadeSound", &SoundChannel::fadeSound)
      .method("tweenUpdated", &SoundChannel::tweenUpdated)
      .dynamicMethod("looped", [](SoundChannel& c, core::Args) { return c.looped(), core::Dynamic(); })
      .dynamicMethod("stopped", [](SoundChannel& c, core::Args) { return c.stopped(), core::Dynamic(); })
      .staticField("masterVolume", &masterVolume)
      .staticField("mute", &mute)
      .staticFunction("resetStatics", [](core::Args) { return resetStatics(), core::Dynamic(); });
}

// Playbacks already running keep their level until their channel next calls applyTransform.
void SoundChannel::resetStatics() {
  masterVolume = 1.0;
  mute = false;
}

SoundChannel::SoundChannel(Engine* engine, int32_t channelNum)
    : channelNum(channelNum), engine(engine), tweenVolume(core::make<utils::motion::TweenFloat>()) {
  // The tween is owned here and never outlives the channel's use of it.
  tweenVolume->doOnUpdate(core::Function::make([this](core::Args) {
    tweenUpdated();
    return core::Dynamic();
  }));
}

// The playback is shared and may outlive the channel, so its pointer back to this object has to be
// removed.
SoundChannel::~SoundChannel() {
  unlisten();
  // A fade still running must not call back into a channel that is gone.
  utils::motion::TweenManager::cancel(tweenVolume);
}

// Dropping the previous registration first keeps the channel tied to one playback at most. The
// mode is stored here and decides later what playbackEnded does.
void SoundChannel::listen(bool loop) {
  unlisten();
  if (!currentSound) return;
  listenedTo_ = currentSound;
  listenLoop_ = loop;
  listenedTo_->setEndHandler(this);
}

void SoundChannel::unlisten() {
  if (!listenedTo_) return;
  // Cleared only while it is still this channel, so a handler set by someone else survives.
  if (listenedTo_->endHandler() == this) listenedTo_->setEndHandler(nullptr);
  listenedTo_ = nullptr;
}

void SoundChannel::playbackEnded(platform::media::SoundChannel&) {
  if (listenLoop_)
    looped();
  else
    stopped();
}

void SoundChannel::applyTransform() {
  transform.volume = volume * masterVolume;
  transform.pan = panning;
  if (currentSound) currentSound->setSoundTransform(transform);
}

core::Ref<platform::media::SoundChannel> SoundChannel::start(const core::Ref<Sound>& clip, double at, bool loop) {
  if (currentSound) {
    unlisten();
    currentSound->stop();
    // A paused channel still holds its stopped playback, so the flag is cleared here for the new
    // clip.
    paused = false;
  }
  if (!clip) {
    // Nothing to play: the channel is free again, as after stopSound.
    stopSound();
    looping = loop;
    return nullptr;
  }
  clip->volume = volume * masterVolume;
  currentClip = clip;
  currentSound = clip->play(channelNum, at);
  if (!currentSound) {
    currentClip = nullptr;
    return nullptr;
  }
  applyTransform();
  listen(loop);
  // Read after play, because a streaming clip may open its source only during that call.
  // Sound::stopInstances later compares against this handle.
  currentSource = clip->src;
  looping = loop;
  return currentSound;
}

core::Ref<platform::media::SoundChannel> SoundChannel::playSound(const core::Ref<Sound>& clip, double at) {
  return start(clip, at, false);
}

core::Ref<platform::media::SoundChannel> SoundChannel::loopSound(const core::Ref<Sound>& clip, double at) {
  return start(clip, at, true);
}

// Looping is a fresh single playback each time, begun at 0 even if the first one started later.
// The local handle keeps the argument separate from currentClip, which start overwrites.
void SoundChannel::looped() {
  unlisten();
  core::Ref<Sound> clip = currentClip;
  loopSound(clip, 0);
}

// Without an engine to take over, the channel drops the finished playback itself.
void SoundChannel::stopped() {
  unlisten();
  if (engine)
    engine->soundFinished(channelNum);
  else
    currentSound = nullptr;
}

void SoundChannel::setPause(bool pause) {
  if (!currentSound) return;
  if (pause) {
    unlisten();
    // The position is saved before stop, and currentSound is kept because resuming requires it to
    // be non-null.
    position = currentSound->position();
    currentSound->stop();
    paused = true;
    return;
  }
  if (!currentSource || !paused || !currentClip) return;
  // Resuming creates a new playback, so the transform and the end handler must be set again. A
  // loop paused at 1500 goes on from 1500 and then repeats from 0.
  currentSound = currentClip->play(channelNum, position);
  paused = false;
  if (!currentSound) return;
  applyTransform();
  // Only the listener of the mode: a resumed loop restarts, it does not end.
  listen(looping);
}

// Clearing currentSound also makes a later setPause do nothing, so a stopped sound cannot be
// resumed.
void SoundChannel::stopSound() {
  if (!currentSound) return;
  unlisten();
  currentSound->stop();
  position = 0;
  paused = false;
  currentSound = nullptr;
  currentSource = nullptr;
}

// Without a playback the value is kept for the next start. During a fade the next tween update
// overwrites it.
void SoundChannel::setVolume(double v) {
  volume = v;
  if (currentSound) applyTransform();
}

void SoundChannel::setPanning(double p) {
  panning = p;
  if (currentSound) applyTransform();
}

void SoundChannel::fadeInSound(double time) { fadeSound(time, 1); }
void SoundChannel::fadeOutSound(double time) { fadeSound(time, 0); }

// The fade begins at the present volume, not at silence: fadeInSound from 0.25 rises from 0.25 to
// 1. A time of 1.5 gives the tween a duration of 1500.
void SoundChannel::fadeSound(double time, double target) {
  if (!currentSound) return;
  tweenVolume->tween(volume, target, utils::motion::Easing::linear, core::truncToInt(time * 1000));
}

void SoundChannel::tweenUpdated() {
  volume = tweenVolume->value;
  if (currentSound) applyTransform();
}

}  // namespace com::tessary::models
