/*
 * Loads Ogg Vorbis sounds in two forms and starts playbacks of them. Effects are decoded whole at
 * load, while streams keep their compressed bytes and get a new decoder at each play. Either way
 * play wraps the shared data in a source of its own and hands it to the mixer, so playbacks don't
 * disturb each other's position.
 */
#include "platform/media/Sound.h"

#include <filesystem>
#include <fstream>

#include "core/ClassBuilder.h"
#include "platform/media/Mixer.h"
#include "platform/media/PcmData.h"
#include "platform/media/PcmSource.h"
#include "platform/media/SoundChannel.h"
#include "platform/media/VorbisStream.h"
#include "platform/sys/Log.h"

namespace platform::media {

DD_DEFINE_CLASS(Sound, "platform.media.Sound")

void Sound::registerClass() { core::ClassBuilder<Sound> builder(staticClass()); }

namespace {

std::shared_ptr<std::vector<uint8_t>> readWholeFile(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
  // Opened at the end so that tellg gives the size; the read then needs the seek back to 0.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return nullptr;
  std::streamoff size = in.tellg();
  if (size < 0) return nullptr;
  auto bytes = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(size));  // exactly the file, no slack
  in.seekg(0);
  // A file that shrank meanwhile fails here rather than leaving a tail of zeros.
  if (!in.read(reinterpret_cast<char*>(bytes->data()), size)) return nullptr;
  return bytes;
}

core::Ref<Sound> decoded(std::shared_ptr<const std::vector<uint8_t>> bytes, const std::string& what) {
  auto pcm = VorbisStream::decodeAll(std::move(bytes));
  if (!pcm) {
    platform::log(LogWarning, "sound: " + what + " is not an Ogg Vorbis sound");
    return nullptr;
  }
  // 22050 frames at 44100 Hz give 500 ms. This must come before pcm is moved into the sound.
  double ms = static_cast<double>(pcm->frames()) * 1000.0 / pcm->rate;
  return core::make<Sound>(std::move(pcm), nullptr, ms);
}

}  // namespace

Sound::Sound(std::shared_ptr<const PcmData> pcm, std::shared_ptr<const std::vector<uint8_t>> compressed,
             double lengthMs)
    : pcm_(std::move(pcm)), compressed_(std::move(compressed)), lengthMs_(lengthMs) {}

Sound::~Sound() = default;

core::Ref<Sound> Sound::fromFile(const std::string& path) {
  auto bytes = readWholeFile(path);
  if (!bytes) {
    platform::log(LogWarning, "sound: cannot read " + path);
    return nullptr;
  }
  return decoded(std::move(bytes), path);
}

core::Ref<Sound> Sound::fromBytes(const std::vector<uint8_t>& bytes) {
  // Decoding works on a copy, so the caller keeps its own block.
  return decoded(std::make_shared<const std::vector<uint8_t>>(bytes), "a byte block");
}

core::Ref<Sound> Sound::openStream(const std::string& path) {
  std::shared_ptr<const std::vector<uint8_t>> bytes = readWholeFile(path);
  if (!bytes) {
    platform::log(LogWarning, "sound: cannot read " + path);
    return nullptr;
  }
  // The probe proves the bytes are Vorbis and supplies the length, then goes away on return; it
  // never plays.
  auto probe = VorbisStream::open(bytes);
  if (!probe) {
    platform::log(LogWarning, "sound: " + path + " is not an Ogg Vorbis sound");
    return nullptr;
  }
  double ms = static_cast<double>(probe->lengthFrames()) * 1000.0 / probe->rate();
  return core::make<Sound>(nullptr, std::move(bytes), ms);
}

size_t Sound::dataBytes() const noexcept {
  if (pcm_) return pcm_->samples.size() * sizeof(int16_t);
  if (compressed_) return compressed_->size();
  return 0;
}

core::Ref<SoundChannel> Sound::play(double startTime, int loops, const SoundTransform* transform) {
  if (closed_) return nullptr;
  std::unique_ptr<AudioSource> source;
  // The source shares pcm_ rather than copying samples, so another playback costs only a cursor
  // and a reference.
  if (pcm_) source = std::make_unique<PcmSource>(pcm_);
  else if (compressed_) source = VorbisStream::open(compressed_);
  if (!source) return nullptr;
  return Mixer::start(this, std::move(source), startTime, loops, transform ? *transform : SoundTransform());
}

void Sound::close() {
  if (closed_) return;
  // Stops are only queued, so a voice may mix a little longer; a PcmSource holds its own
  // reference, and the samples go when the last holder does.
  Mixer::stopAllOf(this);
  closed_ = true;
  pcm_.reset();
  compressed_.reset();
}

}  // namespace platform::media
