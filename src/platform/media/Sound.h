#pragma once
// A sound that can be played any number of times at once: an effect decoded
// whole into 16-bit PCM, or music kept as its compressed Ogg Vorbis bytes and
// decoded while it plays, each playback with its own decoder. Owns (shares
// with its playbacks) the PCM or the compressed bytes; close() frees them.
// The mixer keeps a playing sound alive until its playbacks end.
//
//   auto s = media::Sound::fromFile("assets/sfx/sound-3.ogg");
//   if (s) channel = s->play(0, 0);

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Object.h"
#include "core/Ref.h"
#include "platform/media/SoundChannel.h"
#include "platform/media/SoundTransform.h"

namespace platform::media {

struct PcmData;

class Sound : public core::Object {
  DD_OBJECT(Sound)

 public:
  // Decodes a whole Ogg Vorbis file; null when it is missing or not Vorbis.
  static core::Ref<Sound> fromFile(const std::string& path);
  static core::Ref<Sound> fromBytes(const std::vector<uint8_t>& bytes);
  // Reads the compressed file into memory and decodes nothing yet; null when
  // the file cannot be read or is not Vorbis.
  static core::Ref<Sound> openStream(const std::string& path);

  ~Sound() override;

  // Milliseconds; 0 after close.
  double length() const noexcept { return closed_ ? 0 : lengthMs_; }
  bool isStreaming() const noexcept { return compressed_ != nullptr; }
  bool closed() const noexcept { return closed_; }
  // Bytes of sound data this object holds: the PCM of an effect, the
  // compressed file of a stream.
  size_t dataBytes() const noexcept;

  // A new playback from startTime ms (negative counts as 0) to the end, then
  // `loops` more times from startTime. Null when the sound is closed or the
  // mixer is full.
  core::Ref<SoundChannel> play(double startTime = 0, int loops = 0, const SoundTransform* transform = nullptr);
  // Stops every playback of this sound (no completion events) and frees its data.
  void close();

  Sound(std::shared_ptr<const PcmData> pcm, std::shared_ptr<const std::vector<uint8_t>> compressed, double lengthMs);

 private:
  std::shared_ptr<const PcmData> pcm_;
  std::shared_ptr<const std::vector<uint8_t>> compressed_;
  double lengthMs_ = 0;
  bool closed_ = false;
};

}  // namespace platform::media
