// Sound resources on the engine's channels, through the platform mixer in
// manual mode: atlas loading, unloading, music, pause and resume of loops,
// fades under the master volume.

#include <gtest/gtest.h>

#include "ModelFixture.h"
#include "io/zrf/ZrfMusic.h"
#include "models/Sound.h"
#include "models/SoundChannel.h"
#include "platform/media/Mixer.h"
#include "support/AllocationCounter.h"
#include "utils/LazyIntMap.h"
#include "utils/motion/TweenManager.h"
#include "zrfwriter/ZrfWriter.h"

using com::tessary::Data;
using com::tessary::Engine;
using com::tessary::models::Sound;
using com::tessary::models::SoundChannel;
using platform::media::Mixer;

namespace {

// Returns a builder that makes the record only when it is handed a writer. It captures its
// arguments by value, because the set keeps it after this call has returned. Volume 80 and pan -20
// are the same for each sound, and the first test reads them back unscaled.
std::function<core::Dynamic(zrf::io::ZrfWriter&)> soundRecord(int32_t id, std::string name, int32_t atlas, bool stream) {
  return [=](zrf::io::ZrfWriter& w) {
    auto r = core::make<com::tessary::io::zrf::ZrfMusic>(w);
    r->allocateNew();
    r->setId(id);
    r->setName(name);
    r->setAtlasID(atlas);
    r->setStream(stream);
    r->setVolume(80);
    r->setPan(-20);
    return core::Dynamic(r);
  };
}

// Gives each test an engine with 32 channels and a written data set. Playback time passes only
// through rendering, so positions follow from the rendered length and not from the speed of the
// machine.
class SoundTest : public modeltest::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    Mixer::setManual(true);
    engine = core::make<Engine>();
    engine->channels = core::make<core::Array>();
    // A channel's number equals its slot in the array, so channel(i) returns the one built with i.
    for (int32_t i = 0; i < 32; ++i) engine->channels->push(core::make<SoundChannel>(engine.get(), i));
    Engine::engine = engine;
    // Atlas 3 starts inactive, so sound 12 needs loadAtlas(3) before it can play. Atlas 4 is
    // active, so sound 13 is ready at once. Sound 20 is streamed and belongs to neither.
    set.atlases = {{3, "Level", false, {12}}, {4, "Other", true, {13}}};
    set.resources = {soundRecord(12, "Boom", 3, false), soundRecord(13, "Hiss", 4, false), soundRecord(20, "Theme", 0, true)};
    set.write();
    set.writeClip("assets/sfx/sound-12.ogg", 2000);
    set.writeClip("assets/sfx/sound-13.ogg", 2000);
    set.writeClip("assets/music/sound-20.ogg", 2000);
    // Comes last, because sounds of an active atlas load while the data is built and need their
    // clip files on disk by then.
    com::tessary::models::GameModel::get();
  }
  void TearDown() override {
    // The tweens go first, while the channels they may still be fading exist. The static engine
    // reference is cleared as well as the fixture's own, since either one would keep the engine
    // alive past the test.
    com::tessary::utils::motion::TweenManager::resetStatics();
    Engine::engine = nullptr;
    engine = nullptr;
    Mixer::shutdown();
    SoundChannel::resetStatics();
    ModelTest::TearDown();
  }
  SoundChannel& channel(int i) { return *(*engine->channels)[static_cast<size_t>(i)].as<SoundChannel>(); }
  core::Ref<Sound> sound(int32_t id) { return Data::get().resources->get(id).asRef<Sound>(); }
  // Renders ms of stereo sound at 44.1 frames per millisecond, two floats to a frame: 300 ms is
  // about 13230 frames or 26460 floats. The pump after it lets the engine hear of runs that ended
  // during the render.
  static void advance(double ms) {
    std::vector<float> out(static_cast<size_t>(ms * 44.1) * 2);
    Mixer::render(out.data(), static_cast<int>(out.size() / 2));
    Mixer::pump();
  }

  core::Ref<Engine> engine;
};

TEST_F(SoundTest, RecordFieldsAndAnEffectPlaysOnceItsAtlasLoads) {
  auto boom = sound(12);
  ASSERT_TRUE(boom);
  EXPECT_DOUBLE_EQ(boom->volume, 80);
  EXPECT_DOUBLE_EQ(boom->panning, -20);
  EXPECT_EQ(boom->ext, "ogg");
  // Before its atlas loads, the sound has no source. The refused play must log once and leave
  // neither a sound nor a clip on the channel.
  EXPECT_FALSE(channel(0).playSound(boom));
  EXPECT_EQ(count("Trying to play uninitialized sound: Boom - 12"), 1);
  EXPECT_FALSE(channel(0).currentSound);
  EXPECT_FALSE(channel(0).currentClip);
  Data::get().loadAtlas(3);
  EXPECT_TRUE(channel(0).playSound(boom));
  EXPECT_EQ(channel(0).currentClip, boom);
  EXPECT_EQ(channel(0).currentSource, boom->src);
}

TEST_F(SoundTest, UnloadingAnAtlasStopsOnlyTheChannelsOfItsSounds) {
  Data::get().loadAtlas(3);
  auto boom = sound(12), hiss = sound(13);
  ASSERT_TRUE(hiss->src) << "an active atlas loads at construction";
  // Boom sits on two channels, once as a single run and once as a loop, so the unload has to find
  // each use of it and still leave hiss playing on channel 5.
  channel(3).playSound(boom);
  channel(7).loopSound(boom);
  channel(5).playSound(hiss);
  Data::get().unloadAtlas(3);
  EXPECT_FALSE(channel(3).currentSound);
  EXPECT_FALSE(channel(7).currentSource);
  EXPECT_FALSE(boom->src);
  EXPECT_TRUE(channel(5).currentSound);
  EXPECT_FALSE(channel(5).currentSound->stopped());
}

TEST_F(SoundTest, MusicStreamsWithoutAnAtlasOnTwoChannels) {
  auto theme = sound(20);
  auto a = channel(0).playSound(theme);
  auto b = channel(1).playSound(theme);
  ASSERT_TRUE(a && b);
  // Each play has its own handle and position, though both channels play the same sound.
  EXPECT_NE(a.get(), b.get());
  EXPECT_TRUE(theme->src);
  advance(300);
  EXPECT_NEAR(a->position(), 300, 30);
  EXPECT_NEAR(b->position(), 300, 30);
}

TEST_F(SoundTest, PlayingNothingFreesTheChannel) {
  Data::get().loadAtlas(3);
  channel(2).playSound(sound(12));
  // Playing null on a busy channel acts as a stop: it returns nothing and lets go of the previous
  // sound and source.
  EXPECT_FALSE(channel(2).playSound(nullptr));
  EXPECT_FALSE(channel(2).currentSound);
  EXPECT_FALSE(channel(2).currentSource);
}

TEST_F(SoundTest, APausedLoopResumesInPlaceThenRestartsWithoutAFinishReport) {
  Data::get().loadAtlas(3);
  SoundChannel& c = channel(4);
  c.loopSound(sound(12));
  advance(1500);
  c.setPause(true);
  EXPECT_TRUE(c.paused);
  EXPECT_NEAR(c.position, 1500, 30);
  // A second passes while paused and must not count: the loop resumes near 1500 ms, not 2500. The
  // next 700 ms then cross the end of the 2000 ms clip, so a position under 500 shows that it
  // began again.
  advance(1000);
  c.setPause(false);
  ASSERT_TRUE(c.currentSound);
  EXPECT_NEAR(c.currentSound->position(), 1500, 30);
  advance(700);  // past the end of the clip
  ASSERT_TRUE(c.currentSound) << "a loop is never reported finished";
  EXPECT_TRUE(c.looping);
  EXPECT_LT(c.currentSound->position(), 500);
}

TEST_F(SoundTest, ASingleRunReportsItsEndAndFreesTheChannel) {
  Data::get().loadAtlas(3);
  SoundChannel& c = channel(6);
  c.playSound(sound(12));
  advance(2100);
  EXPECT_FALSE(c.currentSound) << "the engine heard of the end";
  // Only the playing sound is dropped at the end; the channel still remembers which clip it played
  // last.
  EXPECT_EQ(c.currentClip, sound(12));
}

TEST_F(SoundTest, EffectsPlayedAgainAndAgainAllocateNothingOnceWarmAndStillEndOrRestart) {
  Data::get().loadAtlas(3);
  auto boom = sound(12), hiss = sound(13);
  SoundChannel& once = channel(6);
  SoundChannel& looped = channel(9);
  looped.setVolume(0);  // the mix is the single run's alone
  looped.loopSound(hiss);
  // The buffer is made once, outside the rounds, so that its own allocation is not counted. It
  // holds 2100 ms, enough to carry a 2000 ms clip past its end in each round.
  std::vector<float> out(static_cast<size_t>(2100 * 44.1) * 2);
  // Failures are only counted inside a round and checked after the allocation count is read, which
  // keeps the test's own checks out of the measurement.
  int silent = 0, unfinished = 0, stalled = 0;
  // Each round plays the clip once to its end while the loop restarts.
  auto round = [&] {
    once.playSound(boom);
    Mixer::render(out.data(), static_cast<int>(out.size() / 2));
    float peak = 0;
    for (float v : out) peak = std::max(peak, std::abs(v));
    if (peak < 0.05f) ++silent;
    Mixer::pump();
    if (once.currentSound) ++unfinished;
    if (!looped.currentSound || looped.currentSound->position() > 500) ++stalled;
  };
  // Two rounds run unmeasured, so that whatever is set up on first use is already there when
  // counting starts.
  round();
  round();
  const uint64_t before = testsupport::allocations();
  for (int i = 0; i < 20; ++i) round();
  EXPECT_EQ(testsupport::allocations() - before, 0u);
  EXPECT_EQ(silent, 0);
  EXPECT_EQ(unfinished, 0) << "every run reached the engine's end report";
  EXPECT_EQ(stalled, 0) << "the loop restarted at every end";
  EXPECT_EQ(once.currentClip, boom);
}

TEST_F(SoundTest, FadesFollowTheMasterVolume) {
  Data::get().loadAtlas(3);
  SoundChannel::masterVolume = 0.5;
  SoundChannel& c = channel(8);
  c.playSound(sound(12));
  EXPECT_DOUBLE_EQ(c.currentSound->soundTransform().volume, 0.5);
  // The fade takes 2 seconds from volume 1 to 0.5. After 100 updates of 10 ms it is halfway at
  // 0.75, heard as 0.75 * 0.5 = 0.375; at the end it is 0.5 * 0.5 = 0.25. The channel's own volume
  // stays free of the master factor and ends at 0.5.
  c.fadeSound(2, 0.5);
  for (int i = 0; i < 100; ++i) com::tessary::utils::motion::TweenManager::update(10);
  EXPECT_NEAR(c.currentSound->soundTransform().volume, 0.375, 1e-9);
  for (int i = 0; i < 100; ++i) com::tessary::utils::motion::TweenManager::update(10);
  EXPECT_NEAR(c.currentSound->soundTransform().volume, 0.25, 1e-9);
  EXPECT_NEAR(c.volume, 0.5, 1e-9);
}

TEST_F(SoundTest, AChannelGoneMidFadeIsNotCalledBack) {
  Data::get().loadAtlas(3);
  auto lone = core::make<SoundChannel>(nullptr, 0);
  lone->playSound(sound(12));
  lone->fadeOutSound(1);
  // The extra reference keeps the tween alive after the channel is gone, so its state can still be
  // read. The channel must deactivate it on destruction, or the update below would call into a
  // freed channel.
  core::Ref<com::tessary::utils::motion::TweenFloat> tween = lone->tweenVolume;
  EXPECT_TRUE(tween->active);
  lone = nullptr;
  EXPECT_FALSE(tween->active);
  com::tessary::utils::motion::TweenManager::update(10);
}

}  // namespace
