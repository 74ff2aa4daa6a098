// The game's own mix: its title tune under the loudest effects the game plays
// over it (jumps, selfies, hits, and a hit during a selfie), at the level the
// game plays them (full volume, centred). A sample the mixer has to clamp is a
// click the player hears, so none may reach full scale.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/media/Mixer.h"
#include "platform/media/Sound.h"

namespace {

std::string packagedSound(const char* folder, int id) {
  return std::string(DD_GAME_ASSET_DIR) + "/assets/" + folder + "/sound-" + std::to_string(id) + ".ogg";
}

constexpr int kTitleTune = 57;
constexpr int kJumpSound = 56;
constexpr int kHitSound = 58;
// A selfie plays its shutter and, when it caught a creature, the ding in the
// same step.
constexpr int kShutterSound = 70;
constexpr int kDingSound = 77;

// An effect every 0.29 s: no multiple of it meets the tune's half-second beat
// again for many bars, so the effects start at ever new places of the melody,
// the bass and the drums.
constexpr int kEventFrames = 12789;

}  // namespace

TEST(GameMix, TitleTuneUnderJumpsSelfiesAndHitsStaysBelowFullScale) {
  using platform::media::Mixer;
  using platform::media::Sound;
  Mixer::setManual(true);
  auto tune = Sound::openStream(packagedSound("music", kTitleTune));
  auto jump = Sound::fromFile(packagedSound("sfx", kJumpSound));
  auto hit = Sound::fromFile(packagedSound("sfx", kHitSound));
  auto shutter = Sound::fromFile(packagedSound("sfx", kShutterSound));
  auto ding = Sound::fromFile(packagedSound("sfx", kDingSound));
  ASSERT_TRUE(tune && jump && hit && shutter && ding);
  ASSERT_TRUE(tune->play());

  const auto tuneFrames = static_cast<int64_t>(std::ceil(tune->length() * Mixer::kRate / 1000.0));
  ASSERT_GT(tuneFrames, 10 * Mixer::kRate);
  std::vector<float> block(2 * static_cast<size_t>(kEventFrames));
  float peak = 0;
  int64_t fullScale = 0;
  int events = 0;
  for (int64_t at = 0; at < tuneFrames; at += kEventFrames, ++events) {
    // A jump, a selfie, a hit, then a hit in the step of a selfie: the
    // loudest moment play makes.
    const int kind = events % 4;
    if (kind == 0) {
      ASSERT_TRUE(jump->play());
    }
    if (kind >= 2) {
      ASSERT_TRUE(hit->play());
    }
    if (kind == 1 || kind == 3) {
      ASSERT_TRUE(ding->play());
      ASSERT_TRUE(shutter->play());
    }
    Mixer::render(block.data(), kEventFrames);
    Mixer::pump();
    for (float v : block) {
      peak = std::max(peak, std::abs(v));
      if (std::abs(v) >= 1.0f) ++fullScale;
    }
  }
  Mixer::shutdown();
  EXPECT_GE(events, 90);
  EXPECT_EQ(fullScale, 0) << "peak " << peak;
  // Headroom, not silence: the loudest moments still come near full scale.
  EXPECT_GT(peak, 0.6f);
}
