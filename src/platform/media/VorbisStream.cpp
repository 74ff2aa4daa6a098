#include "platform/media/VorbisStream.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace platform::media {

// The decoder reads the compressed bytes through these instead of a file, so
// decoding never touches the disk (and may run on the audio thread).
struct VorbisMemoryIo {
  static size_t read(void* dst, size_t size, size_t count, void* self) {
    auto* s = static_cast<VorbisStream*>(self);
    if (size == 0) return 0;
    size_t left = s->bytes_->size() - s->offset_;
    size_t n = std::min(count, left / size);
    std::memcpy(dst, s->bytes_->data() + s->offset_, n * size);
    s->offset_ += n * size;
    return n;
  }
  static int seek(void* self, ogg_int64_t offset, int whence) {
    auto* s = static_cast<VorbisStream*>(self);
    ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(s->offset_)
                                                                   : static_cast<ogg_int64_t>(s->bytes_->size());
    ogg_int64_t at = base + offset;
    if (at < 0 || at > static_cast<ogg_int64_t>(s->bytes_->size())) return -1;
    s->offset_ = static_cast<size_t>(at);
    return 0;
  }
  static long tell(void* self) { return static_cast<long>(static_cast<VorbisStream*>(self)->offset_); }
};

std::unique_ptr<VorbisStream> VorbisStream::open(Bytes bytes) {
  if (!bytes || bytes->empty()) return nullptr;
  std::unique_ptr<VorbisStream> s(new VorbisStream());
  s->bytes_ = std::move(bytes);
  s->file_ = std::make_unique<OggVorbis_File>();
  ov_callbacks io{&VorbisMemoryIo::read, &VorbisMemoryIo::seek, nullptr, &VorbisMemoryIo::tell};
  if (ov_open_callbacks(s.get(), s->file_.get(), nullptr, 0, io) != 0) {
    s->file_.reset();  // ov_open_callbacks cleans up after itself on failure
    return nullptr;
  }
  const vorbis_info* info = ov_info(s->file_.get(), -1);
  ogg_int64_t total = ov_pcm_total(s->file_.get(), -1);
  if (!info || info->channels < 1 || info->rate < 1 || total < 0) return nullptr;
  s->channels_ = info->channels;
  s->rate_ = static_cast<int>(info->rate);
  s->length_ = total;
  return s;
}

VorbisStream::~VorbisStream() {
  if (file_) ov_clear(file_.get());
}

bool VorbisStream::seek(int64_t frame) {
  return ov_pcm_seek(file_.get(), std::clamp<int64_t>(frame, 0, length_)) == 0;
}

int VorbisStream::read(float* stereo, int frames) {
  int got = 0;
  while (got < frames) {
    float** pcm = nullptr;
    int link = 0;
    long n = ov_read_float(file_.get(), &pcm, frames - got, &link);
    if (n == OV_HOLE) continue;  // a gap in the data: decoding goes on after it
    if (n <= 0) break;           // end, or damaged beyond repair: the sound ends here
    // A chained file may change its channel count between links.
    int ch = ov_info(file_.get(), link) ? ov_info(file_.get(), link)->channels : channels_;
    const float* left = pcm[0];
    const float* right = ch > 1 ? pcm[1] : pcm[0];
    float* out = stereo + 2 * got;
    for (long i = 0; i < n; ++i) {
      out[2 * i] = left[i];
      out[2 * i + 1] = right[i];
    }
    got += static_cast<int>(n);
  }
  return got;
}

std::shared_ptr<PcmData> VorbisStream::decodeAll(Bytes bytes) {
  auto stream = open(std::move(bytes));
  if (!stream) return nullptr;
  auto pcm = std::make_shared<PcmData>();
  pcm->rate = stream->rate_;
  pcm->channels = std::min(stream->channels_, 2);
  // The header's length is only a hint: a damaged file may claim anything.
  pcm->samples.reserve(static_cast<size_t>(std::min<int64_t>(stream->length_, int64_t{1} << 24)) * pcm->channels);
  constexpr int kBlock = 4096;
  std::vector<float> block(2 * kBlock);
  for (;;) {
    int n = stream->read(block.data(), kBlock);
    if (n == 0) break;
    for (int i = 0; i < n; ++i) {
      for (int c = 0; c < pcm->channels; ++c) {
        float v = std::nearbyint(block[2 * i + c] * 32768.0f);
        pcm->samples.push_back(static_cast<int16_t>(std::clamp(v, -32768.0f, 32767.0f)));
      }
    }
  }
  if (pcm->samples.empty()) return nullptr;
  return pcm;
}

}  // namespace platform::media
