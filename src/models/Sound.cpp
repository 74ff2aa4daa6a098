/*
 * Turns one sound resource into playbacks. An effect gets its source in loadGraphics and loses it
 * in unloadGraphics, while a streaming sound gets its source inside start, so both kinds meet in
 * src. Calls to play and loop differ only in the repeat count they hand to start, which needs a
 * source and returns the handle that the caller then controls. The way back goes through the
 * engine's channel list, where stopInstances finds the users of src.
 */
#include "models/Sound.h"

#include "core/ClassBuilder.h"
#include "core/Trace.h"
#include "engine/Engine.h"
#include "models/SoundChannel.h"
#include "platform/assets/Assets.h"

namespace com::tessary::models {

DD_DEFINE_CLASS(Sound, "com.tessary.models.Sound")

void Sound::registerClass() {
  core::ClassBuilder<Sound>(staticClass())
      .parent<Resource>()
      .field("streaming", &Sound::streaming)
      .field("looping", &Sound::looping)
      .field("panning", &Sound::panning)
      .field("volume", &Sound::volume)
      .field("ext", &Sound::ext)
      .field("src", &Sound::src)
      .dynamicMethod("play",
                     [](Sound& s, core::Args a) {
                       return core::Dynamic(s.play(core::arg(a, 0).toInt(), core::arg(a, 1).toFloat()));
                     })
      .dynamicMethod("loop",
                     [](Sound& s, core::Args a) {
                       return core::Dynamic(s.loop(core::arg(a, 0).toInt(), core::arg(a, 1).toFloat()));
                     })
      .method("getStreamingSource", &Sound::getStreamingSource)
      .method("stopInstances", &Sound::stopInstances);
}

Sound::Sound(int32_t ID, std::string name, bool streaming, bool looping, double panning, double volume, std::string ext,
             int32_t atlasID)
    : Resource(ID, std::move(name), atlasID),
      streaming(streaming),
      looping(looping),
      panning(panning),
      volume(volume),
      ext("ogg") {
  (void)ext;
}

core::Ref<Sound> Sound::create(int32_t ID, std::string name, bool streaming, bool looping, double panning,
                               double volume, std::string ext, int32_t atlasID) {
  auto s = core::make<Sound>(ID, std::move(name), streaming, looping, panning, volume, std::move(ext), atlasID);
  // With an inactive atlas src stays null, and start refuses an effect until loadGraphics has run.
  if (s->isAtlasActive()) s->loadGraphics();
  return s;
}

void Sound::loadGraphics() {
  if (streaming) return;
  src = platform::assets::getSound("assets/sfx/sound-" + std::to_string(ID) + "." + ext, false);
}

void Sound::unloadGraphics() {
  if (streaming || !src) return;
  // The channels are matched by comparing with src, so they must be stopped before it is closed
  // and cleared.
  stopInstances();
  src->close();
  src = nullptr;
}

core::Ref<platform::media::SoundChannel> Sound::start(double position, int loops) {
  // The stream is stored in src, so later plays reuse it. If opening fails src stays null and the
  // next call tries again.
  if (streaming && !src) src = getStreamingSource();
  if (!src) {
    DD_TRACE("Trying to play uninitialized sound: " + name + " - " + std::to_string(ID));
    return nullptr;
  }
  return src->play(position, loops);
}

core::Ref<platform::media::SoundChannel> Sound::play(int32_t channelNum, double position) {
  (void)channelNum;
  return start(position, 0);
}

core::Ref<platform::media::SoundChannel> Sound::loop(int32_t channelNum, double position) {
  (void)channelNum;
  return start(position, 100000000);
}

// Stores nothing itself: each call opens a separate stream, and start is what keeps one.
core::Ref<platform::media::Sound> Sound::getStreamingSource() const {
  const std::string path = platform::assets::getPath("assets/music/sound-" + std::to_string(ID) + "." + ext);
  return path.empty() ? nullptr : platform::media::Sound::openStream(path);
}

void Sound::stopInstances() {
  Engine* engine = Engine::engine.get();
  if (!engine || !engine->channels) return;
  // Copied: stopping may change the engine's list.
  const std::vector<core::Dynamic> channels = engine->channels->items();
  // Matching is by source, so several channels playing this sound all stop. Entries that are not a
  // SoundChannel are skipped.
  for (const auto& c : channels)
    if (auto* channel = c.as<SoundChannel>(); channel && channel->currentSource == src) channel->stopSound();
}

}  // namespace com::tessary::models
