#pragma once
// One sound effect or piece of music. An effect is decoded whole while its
// atlas is loaded; music opens its stream on the first play and keeps it.
// Owns its decoded sound or stream (shared with the channels playing it).

#include <cstdint>
#include <string>

#include "models/Resource.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundChannel.h"

namespace com::tessary::models {

class Sound : public Resource {
  DD_OBJECT(Sound)

 public:
  // Loads an effect of an active atlas at once; ext is always "ogg".
  static core::Ref<Sound> create(int32_t ID, std::string name, bool streaming, bool looping, double panning,
                                 double volume, std::string ext, int32_t atlasID);
  Sound(int32_t ID, std::string name, bool streaming, bool looping, double panning, double volume, std::string ext,
        int32_t atlasID);

  bool streaming;
  bool looping;
  double panning;
  // Overwritten with the effective volume of the channel that starts it.
  double volume;
  std::string ext;
  core::Ref<platform::media::Sound> src;

  // Decodes "assets/sfx/sound-<ID>.ogg"; music does nothing here.
  void loadGraphics() override;
  // Stops the channels playing the effect, then closes it; music stays open.
  void unloadGraphics() override;

  // A single playback from position ms, or null with a trace when the
  // sound cannot play. The channel number is not used.
  core::Ref<platform::media::SoundChannel> play(int32_t channelNum, double position = 0);
  // As play, repeating 100000000 times.
  core::Ref<platform::media::SoundChannel> loop(int32_t channelNum, double position = 0);
  // Opens a new stream of "assets/music/sound-<ID>.ogg"; null when it cannot.
  core::Ref<platform::media::Sound> getStreamingSource() const;
  // stopSound on every engine channel whose source is this sound's.
  void stopInstances();

 private:
  core::Ref<platform::media::SoundChannel> start(double position, int loops);
};

}  // namespace com::tessary::models
