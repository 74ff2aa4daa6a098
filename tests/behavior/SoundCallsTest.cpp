// The sound calls over the engine's 32 channels, mixed by hand on the dummy
// audio driver: the first free channel, the master volume over a channel's
// own, fades in percent, positions kept across a pause, neutral answers.

#include "ScriptFixture.h"
#include "engine/Data.h"
#include "models/Sound.h"
#include "models/SoundChannel.h"
#include "platform/media/Mixer.h"
#include "platform/media/SoundChannel.h"
#include "utils/motion/TweenManager.h"

namespace scripttest {
namespace {

using com::tessary::models::Sound;
using com::tessary::models::SoundChannel;
using platform::media::Mixer;

class SoundCallsTest : public ScriptTest {
 protected:
  void describe(gamedata::DataSet& s) override {
    // Manual mixing is switched on here because describe runs during set-up, before the engine is
    // made. From then on audio time moves only through advance, while fades follow the engine's
    // logic steps.
    Mixer::setManual(true);
    s.atlases = {{1, "Sounds", true, {12, 13}}};
    s.resources = {soundRecord(12, "Boom", 1), soundRecord(13, "Hiss", 1)};
    s.writeClip("assets/sfx/sound-12.ogg", 2000);
    s.writeClip("assets/sfx/sound-13.ogg", 1500);
  }
  void TearDown() override {
    // The engine is cleaned up first, while the mixer its channels play through is still running.
    ScriptTest::TearDown();
    Mixer::shutdown();
  }
  // The index is not checked here, so it must be from 0 to 31.
  SoundChannel& channel(int i) { return *(*engine->channels)[static_cast<size_t>(i)].as<SoundChannel>(); }
  core::Ref<Sound> boom() { return Script::getSound(12); }
  static void advance(double ms) {
    // Renders 44.1 frames for each millisecond, with two floats a frame for stereo: 100 ms is 4410
    // frames in a buffer of 8820 floats. The mixer is given the number of frames, not of floats.
    std::vector<float> out(static_cast<size_t>(ms * 44.1) * 2);
    Mixer::render(out.data(), static_cast<int>(out.size() / 2));
    Mixer::pump();
  }
  // The volume actually played, after the master volume is applied. The channel must have a
  // current sound.
  static double playingVolume(SoundChannel& c) { return c.currentSound->soundTransform().volume; }
};

TEST_F(SoundCallsTest, LookupsKeepOnlySoundsAndTraceMisses) {
  // Both lookups give the very same object, not two equal ones.
  EXPECT_EQ(Script::getSound(12).get(), Script::getSoundByName("Boom").get());
  EXPECT_TRUE(Script::getSound(13));
  EXPECT_FALSE(Script::getSound(99));
  EXPECT_TRUE(traces.has("Error: resource with id 99 doesn't exist."));
  EXPECT_FALSE(Script::getSoundByName("Nope"));
  EXPECT_TRUE(traces.has("Resource with name Nope doesn't exist."));
  EXPECT_DOUBLE_EQ(Script::getSoundLength(boom()), 2000);
  EXPECT_DOUBLE_EQ(Script::getSoundLength(nullptr), 0);
}

TEST_F(SoundCallsTest, TheFirstFreeChannelTakesTheSoundAndAPausedChannelIsBusy) {
  Script::playSoundOnChannel(boom(), 0);
  Script::playSoundOnChannel(boom(), 1);
  // Channels 0 and 1 are taken, so the sound goes to channel 2.
  Script::playSound(boom());
  EXPECT_TRUE(channel(2).currentSound);
  EXPECT_FALSE(channel(2).looping);

  Script::stopSoundOnChannel(0);
  Script::pauseSoundOnChannel(1);
  // Channel 0 was stopped and channel 1 only paused, so the loop goes to channel 0.
  Script::loopSound(boom());
  EXPECT_TRUE(channel(0).currentSound);
  EXPECT_TRUE(channel(0).looping);
  Script::stopSoundOnChannel(0);
  Script::playSound(boom());
  EXPECT_TRUE(channel(0).currentSound) << "the paused channel 1 kept its playback and is not free";
  EXPECT_FALSE(channel(3).currentSound);

  // Naming a channel plays on it even if it is busy, so this loop fills all 32. The two calls
  // after it find no free channel, and each traces its own message once.
  for (int i = 0; i < 32; ++i) Script::playSoundOnChannel(boom(), i);
  Script::loopSound(boom());
  Script::playSound(boom());
  EXPECT_EQ(count("No channels available to loop sound"), 1);
  EXPECT_EQ(count("No channels available to play sound"), 1);
  Script::playSound(nullptr);
  EXPECT_EQ(count("No channels available to play sound"), 1) << "a null sound is ignored silently";
  Script::stopAllSounds();
  for (int i = 0; i < 32; ++i) EXPECT_FALSE(channel(i).currentSound) << i;
}

TEST_F(SoundCallsTest, TheMasterVolumeMultipliesAndFadesTakePercentages) {
  // A volume set on a silent channel is kept for the sound played there next. The master volume
  // then gives 0.8 x 0.5 = 0.4 at the mixer, while the channel's own volume stays 0.8.
  Script::setVolumeForChannel(0.8, 3);
  Script::playSoundOnChannel(boom(), 3);
  Script::setVolumeForAllSounds(0.5);
  EXPECT_NEAR(playingVolume(channel(3)), 0.4, 1e-9);
  EXPECT_DOUBLE_EQ(channel(3).volume, 0.8);
  Script::setVolumeForAllSounds(1);
  EXPECT_NEAR(playingVolume(channel(3)), 0.8, 1e-9);

  // A fade of 0.1 seconds takes 10 logic steps, and its target of 50 percent is the channel volume
  // 0.5.
  Script::fadeSoundOnChannel(3, 0.1, 50);
  steps(10);
  EXPECT_NEAR(channel(3).volume, 0.5, 1e-9);
  Script::setVolumeForChannel(0.5, 4);
  EXPECT_DOUBLE_EQ(channel(4).volume, 0.5) << "a channel volume is a fraction, not a percentage";
}

TEST_F(SoundCallsTest, APositionSetWhilePausedIsWherePlaybackResumes) {
  Script::loopSoundOnChannel(boom(), 5);
  advance(300);
  Script::pauseSoundOnChannel(5);
  double paused = Script::getPositionForChannel(5);
  // The exact position depends on how the mixer counts its blocks, so the test asks only for
  // clearly more than 200 of the 300 ms.
  EXPECT_GT(paused, 200);
  EXPECT_DOUBLE_EQ(paused, channel(5).position);
  // On a paused channel this only changes the stored position; playback starts there on resume,
  // and the channel keeps looping.
  Script::setPositionForChannel(5, 1200);
  EXPECT_DOUBLE_EQ(Script::getPositionForChannel(5), 1200);
  Script::resumeSoundOnChannel(5);
  EXPECT_TRUE(channel(5).looping);
  EXPECT_NEAR(Script::getPositionForChannel(5), 1200, 30);
  advance(100);
  EXPECT_NEAR(Script::getPositionForChannel(5), 1300, 30);

  Script::setPositionForChannel(5, 400);
  EXPECT_NEAR(Script::getPositionForChannel(5), 400, 30) << "a playing channel restarts there";
  EXPECT_TRUE(channel(5).looping);
  EXPECT_DOUBLE_EQ(Script::getSoundLengthForChannel(5), 2000);
}

TEST_F(SoundCallsTest, ChannelsOutsideTheRangeAndFreeChannelsAnswerZero) {
  // The values -1 and 32 lie just outside the valid range of 0 to 31. The setters and play calls
  // must ignore them, and the loop at the end checks that no channel was started by mistake.
  for (int c : {-1, 32, 1000}) {
    EXPECT_DOUBLE_EQ(Script::getPositionForChannel(c), 0) << c;
    EXPECT_DOUBLE_EQ(Script::getSoundLengthForChannel(c), 0) << c;
    Script::playSoundOnChannel(boom(), c);
    Script::setVolumeForChannel(0.2, c);
    Script::fadeInSoundOnChannel(c, 1);
    Script::setPositionForChannel(c, 10);
  }
  // Channel 0 is in range but has no sound, and it gives the same zero answers.
  EXPECT_DOUBLE_EQ(Script::getPositionForChannel(0), 0);
  EXPECT_DOUBLE_EQ(Script::getSoundLengthForChannel(0), 0);
  for (int i = 0; i < 32; ++i) EXPECT_FALSE(channel(i).currentSound) << i;
}

}  // namespace
}  // namespace scripttest
