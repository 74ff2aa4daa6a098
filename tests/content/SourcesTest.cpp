/*
 * Guards the source content: the files under DD_CONTENT_DIR must be UTF-8 text without NUL bytes,
 * and the game configuration must hold the desktop values. The byte check behind the first rule is
 * itself tested on short strings with known answers before it is run over the tree.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// Returns the offset of the first byte that breaks UTF-8 (or is NUL), or -1.
long firstBadByte(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c == 0) return static_cast<long>(i);
        // The high bits of the lead byte give the number of bytes that follow: 0xC3 >> 5 is 0x6,
        // so one, and 0xE2 >> 4 is 0xE, so two. A byte that cannot start a character, such as 0xFF
        // or a stray continuation byte, gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // 0xC0 and 0xC1 could only start a two-byte form of an ASCII character, which UTF-8
        // forbids.
        if (extra < 0 || (extra == 1 && c < 0xC2)) return static_cast<long>(i);
        // The last byte of the sequence must lie inside the string, which also keeps the loop
        // below in bounds. For "ab\xC3" i is 2 and extra is 1, and 3 >= 3 reports offset 2.
        if (extra > 0 && i + static_cast<std::size_t>(extra) >= s.size()) return static_cast<long>(i);
        // Continuation bytes start with the bits 10. A wrong one is reported at the offset of its
        // lead byte, not at its own.
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) >> 6) != 0x2) return static_cast<long>(i);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return -1;
}

}  // namespace

TEST(Sources, TheUtf8CheckCatchesNulAndBrokenSequences) {
    // The literal is split before "126" because the digits would otherwise be read as part of the
    // \x93 escape.
    EXPECT_EQ(firstBadByte("plain text, caf\xC3\xA9, 32\xE2\x80\x93" "126"), -1);
    // The explicit length keeps the NUL and the 'c' after it, where the plain literal would end at
    // "ab".
    EXPECT_EQ(firstBadByte(std::string("ab\0c", 4)), 2);
    EXPECT_EQ(firstBadByte("ab\xC3"), 2);
    EXPECT_EQ(firstBadByte("a\xFF"), 1);
    EXPECT_EQ(firstBadByte("a\xC0\x80"), 1);
}

TEST(Sources, ContentHoldsOnlyUtf8Text) {
    std::size_t files = 0;
    for (const auto& item : fs::recursive_directory_iterator(DD_CONTENT_DIR)) {
        if (!item.is_regular_file()) continue;
        std::ifstream in(item.path(), std::ios::binary);
        // The extra parentheses keep this from being parsed as a function declaration.
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(firstBadByte(bytes), -1) << item.path();
        ++files;
    }
    // Without a minimum count, an empty content directory would pass.
    EXPECT_GT(files, 40u);
}

TEST(Sources, TheConfigurationShipsTheDesktopValues) {
    std::ifstream in(std::string(DD_CONTENT_DIR) + "/config/game-config.json");
    auto config = nlohmann::json::parse(in);
    // The top level and the desktop section agree; the mobile section is kept for the other platforms.
    for (const auto* section : {&config, &config["config-desktop"]}) {
        const auto& c = *section;
        EXPECT_EQ(c["stageWidth"], 320);
        EXPECT_EQ(c["stageHeight"], 200);
        EXPECT_EQ(c["gameScale"], 3.0);
        EXPECT_EQ(c["scaleMode"], "NO_SCALING");
        EXPECT_EQ(c["scales"], nlohmann::json::array({"1x"}));
        EXPECT_EQ(c["forceHiResAssets"], true);
        EXPECT_EQ(c["pixelsnap"], true);
        EXPECT_EQ(c["antialias"], false);
        EXPECT_EQ(c["releaseMode"], true);
    }
    EXPECT_EQ(config["initSceneID"], 6);
    EXPECT_EQ(config["physicsMode"], "NORMAL_PHYSICS");
    const nlohmann::json keys = {{"shot", {"DOWN", "S", "X", "J"}}, {"left", {"LEFT", "A"}}, {"right", {"RIGHT", "D"}},
                                 {"jump", {"UP", "W"}},           {"mute", {"M"}},        {"start", {"SPACE"}}};
    // Whole objects are compared, so an added action, an extra key or another order within a key
    // list fails.
    EXPECT_EQ(config["keys"], keys);
    EXPECT_TRUE(config["config-mobile"].contains("config-android"));
}
