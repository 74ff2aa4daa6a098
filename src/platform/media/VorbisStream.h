#pragma once
// Decodes an Ogg Vorbis file from its compressed bytes in memory, a block at a
// time: the decoder of one streamed playback, and the decoder that turns a
// whole effect into PCM. Shares the compressed bytes (kept alive by it) and
// owns its decoder state, whose size does not depend on the file's length.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/media/AudioSource.h"
#include "platform/media/PcmData.h"

struct OggVorbis_File;

namespace platform::media {

class VorbisStream : public AudioSource {
 public:
  using Bytes = std::shared_ptr<const std::vector<uint8_t>>;

  // Null when the bytes are not Ogg Vorbis.
  static std::unique_ptr<VorbisStream> open(Bytes bytes);
  // The whole file as 16-bit PCM; null when the bytes are not Ogg Vorbis or
  // hold no audio.
  static std::shared_ptr<PcmData> decodeAll(Bytes bytes);

  ~VorbisStream() override;
  VorbisStream(const VorbisStream&) = delete;
  VorbisStream& operator=(const VorbisStream&) = delete;

  int channels() const noexcept { return channels_; }

  bool seek(int64_t frame) override;
  int read(float* stereo, int frames) override;

 private:
  VorbisStream() = default;

  Bytes bytes_;
  size_t offset_ = 0;  // read position of the decoder inside bytes_
  std::unique_ptr<OggVorbis_File> file_;
  int channels_ = 0;

  friend struct VorbisMemoryIo;
};

}  // namespace platform::media
