#pragma once
// One of the engine's 32 sound channels: plays at most one sound resource,
// once or looped by restarting, paused and resumed in place, with its own
// volume and pan under a process-wide master volume, and faded by a tween.
// Refers to its engine (a plain pointer); holds its clip, source and playback
// as shared handles and owns its fade tween. It is the end handler of the
// playback it started, so a sound that ends reaches it without a listener.

#include <cstdint>

#include "core/Ref.h"
#include "platform/events/EventDispatcher.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundChannel.h"
#include "platform/media/SoundTransform.h"
#include "utils/motion/TweenFloat.h"

namespace com::tessary {
class Engine;
}

namespace com::tessary::models {

class Sound;

class SoundChannel : public core::Object, private platform::media::SoundChannel::EndHandler {
  DD_OBJECT(SoundChannel)

 public:
  static double masterVolume;
  static bool mute;
  static void resetStatics();

  SoundChannel(Engine* engine, int32_t channelNum);
  ~SoundChannel() override;

  core::Ref<platform::media::Sound> currentSource;
  core::Ref<platform::media::SoundChannel> currentSound;
  core::Ref<Sound> currentClip;
  double volume = 1.0;
  double panning = 0;
  int32_t channelNum;
  bool looping = false;
  bool paused = false;
  double position = 0;
  Engine* engine;
  platform::media::SoundTransform transform;
  core::Ref<utils::motion::TweenFloat> tweenVolume;

  // A null clip, or one that cannot play, frees the channel and gives null.
  core::Ref<platform::media::SoundChannel> playSound(const core::Ref<Sound>& clip, double position = 0);
  core::Ref<platform::media::SoundChannel> loopSound(const core::Ref<Sound>& clip, double position = 0);
  void setPause(bool pause);
  void stopSound();
  void setVolume(double v);
  void setPanning(double p);
  void fadeInSound(double time);
  void fadeOutSound(double time);
  void fadeSound(double time, double target);
  void tweenUpdated();
  // "soundComplete" of a looping and of a single playback.
  void looped();
  void stopped();

 private:
  core::Ref<platform::media::SoundChannel> start(const core::Ref<Sound>& clip, double position, bool loop);
  // Listens for the end of the current playback in the given mode.
  void listen(bool loop);
  void unlisten();
  void playbackEnded(platform::media::SoundChannel& playback) override;
  void applyTransform();

  // The playback whose end this channel handles, and how.
  core::Ref<platform::media::SoundChannel> listenedTo_;
  bool listenLoop_ = false;
};

}  // namespace com::tessary::models
