// Sounds looked up by asset id: decoded effects are cached, music streams anew
// on every call, and a missing or foreign file gives null.

#include <gtest/gtest.h>

#include <filesystem>

#include "PlatformTestEnvironment.h"
#include "MediaOggWriter.h"
#include "platform/assets/Assets.h"
#include "platform/media/Sound.h"

using namespace platform;

namespace {

TEST(AssetsSound, EffectsAreCachedMusicIsNewEachTimeAndBadFilesGiveNull) {
  namespace fs = std::filesystem;
  fs::path root = fs::temp_directory_path() / "dd-assets-sound";
  fs::remove_all(root);
  fs::create_directories(root / "assets/sfx");
  // At 44100 frames a second, 4410 frames of one channel last a tenth of a second, the 100.0
  // milliseconds checked below.
  media_test::writeFile((root / "assets/sfx/sound-3.ogg").string(),
                        media_test::encodeOgg(44100, 1, 4410, [](int64_t, float* o) { o[0] = 0.2f; }));
  media_test::writeFile((root / "assets/sfx/sound-4.ogg").string(), {'n', 'o', 't', ' ', 'o', 'g', 'g'});
  assets::setRootPath(root.string());

  auto effect = assets::getSound("assets/sfx/sound-3.ogg");
  ASSERT_TRUE(effect);
  EXPECT_NEAR(effect->length(), 100.0, 1.0);
  EXPECT_EQ(assets::getSound("assets/sfx/sound-3.ogg").get(), effect.get());
  // With false as the second argument the cached sound is passed over: the same path gives another
  // object, though the first is still held.
  EXPECT_NE(assets::getSound("assets/sfx/sound-3.ogg", false).get(), effect.get());

  auto a = assets::getMusic("assets/sfx/sound-3.ogg"), b = assets::getMusic("assets/sfx/sound-3.ogg");
  ASSERT_TRUE(a && b);
  EXPECT_NE(a.get(), b.get());

  EXPECT_FALSE(assets::getSound("assets/sfx/sound-4.ogg"));
  EXPECT_FALSE(assets::getSound("assets/sfx/missing.ogg"));
  EXPECT_FALSE(assets::getMusic("assets/sfx/missing.ogg"));

  assets::clearCache();
  // The old effect is still held here, so its address cannot be reused by the new sound, and a
  // different pointer proves that the cache entry was dropped. Releasing effect earlier would make
  // this comparison meaningless.
  EXPECT_NE(assets::getSound("assets/sfx/sound-3.ogg").get(), effect.get());
  assets::setRootPath("");
  fs::remove_all(root);
}

}  // namespace
