/*
 * Checks the content tools from source text to result: palettes, sprite sheets, layered
 * backgrounds and the folder their output goes to. Small sources written inline are parsed against
 * one shared palette, and the outcome is either art whose sizes and pixels are compared or a
 * ContentError. Its whole message is compared, with the source name and the line, JSON path or
 * byte, so rewording a message means changing it here too. The output folder test works on a real
 * directory under the system's temporary path and checks what is left on disk after each writer is
 * gone.
 */
#include "artgen/BackgroundArt.h"
#include "artgen/SpriteArt.h"
#include "contentkit/ContentError.h"
#include "contentkit/OutputFolder.h"
#include "contentkit/Palette.h"
#include "contentkit/TextSource.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace tools::content;

namespace {

// Parsed on the first call and then shared by reference. The dot used in the sprite sources is
// missing here because it is reserved for transparency.
const Palette& artPalette() {
    static Palette p = Palette::parse(TextSource::fromText("palette.txt", "a sand #F2C57C\nk ink #1A0F24\nw light #FFF4DE\n"));
    return p;
}

// Gives back the error message, or an empty string if the source was accepted, so a missing
// refusal shows up as a plain mismatch. Other exception types pass through and fail the test.
std::string spriteError(const std::string& text) {
    try {
        SpriteArt::parse(TextSource::fromText("art/Jackal.txt", text), artPalette());
    } catch (const ContentError& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(Palette, RefusesRepeatsReservedCharactersAndMoreThan32Colours) {
    auto error = [](const std::string& text) {
        try {
            Palette::parse(TextSource::fromText("palette.txt", text));
        } catch (const ContentError& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    // The line named is the one with the repeat, not the one that used the character first.
    EXPECT_EQ(error("a x #000000\na y #FFFFFF\n"), "palette.txt: line 2: character \"a\" used twice");
    EXPECT_EQ(error("a x #000000\nb x #FFFFFF\n"), "palette.txt: line 2: colour name \"x\" used twice");
    EXPECT_EQ(error(". x #000000\n"), "palette.txt: line 1: \".\" (transparency) and \"#\" (comments) cannot be colours");
    EXPECT_EQ(error("a x #00000G\n"), "palette.txt: line 1: \"#00000G\" is not a colour");
    std::string many;
    for (int i = 0; i < 33; ++i) many += std::string(1, static_cast<char>('A' + i)) + " c" + std::to_string(i) + " #000000\n";
    EXPECT_EQ(error(many), "palette.txt: line 33: more than 32 colours");
}

TEST(Palette, ContrastFollowsRelativeLuminance) {
    // Relative luminance is 1 for white and 0 for black, and 0.05 is added to both: 1.05 / 0.05 =
    // 21, the largest possible ratio. Equal colours give 1, the smallest.
    EXPECT_NEAR(Palette::contrast(0x000000, 0xFFFFFF), 21.0, 1e-9);
    EXPECT_NEAR(Palette::contrast(0x777777, 0x777777), 1.0, 1e-9);
    EXPECT_GT(Palette::contrast(0x1A0F24, 0xF2C57C), 3.0);  // ink on sand
}

TEST(SpriteArt, ReadsFramesDurationsAndMirrors) {
    // Two frames of 2 by 2 pixels, parted by a blank line, with one duration each. The second
    // animation has no pixels of its own and takes them from the first.
    SpriteArt art = SpriteArt::parse(TextSource::fromText("art/T.txt", "sprite 100\nframe 2 2\n"
                                                                       "animation \"Animation 0\" 100 200 across 1\nak\n..\n\nww\nkk\n"
                                                                       "animation left mirror \"Animation 0\"\n"),
                                     artPalette());
    ASSERT_EQ(art.animations().size(), 2u);
    const auto& a = art.animations()[0];
    EXPECT_EQ(a.name, "Animation 0");
    EXPECT_EQ(a.durations, (std::vector<int>{100, 200}));
    EXPECT_EQ(a.across, 1);
    // Two frames at one across need two rows.
    EXPECT_EQ(a.down(), 2);
    Image strip = art.strip(a, 1);
    EXPECT_EQ(strip.width(), 2);
    EXPECT_EQ(strip.height(), 4);
    // The frames are stacked, so row 2 of the strip is the top row of the second frame, "ww".
    EXPECT_EQ(strip.at(0, 2), rgbaOf(0xFFF4DE));
    const auto& m = art.animations()[1];
    EXPECT_EQ(m.id, 1);
    // Mirroring swaps left and right: the pixel at x = 0 of the source turns up at x = 1 in a
    // frame 2 wide.
    EXPECT_EQ(m.frames[0].at(1, 0), a.frames[0].at(0, 0));
    EXPECT_EQ(art.strip(a, 3).width(), 6);
}

TEST(SpriteArt, RefusesBrokenSourcesNamingTheLine) {
    // A wrong number of frames is noticed at different places: too few at the line of the next
    // animation (6), too many at the first row of the surplus frame (7). A missing sprite line has
    // no place to point at, so that message has no line number.
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"sprite 1\nframe 3 2\n", "art/Jackal.txt: line 2: frame sizes must be even and positive, got 3x2"},
        {"sprite 1\nframe 2 2\nanimation a 105\nak\nak\n",
         "art/Jackal.txt: line 3: animation \"a\": duration 105 is not a positive multiple of 10 ms"},
        {"sprite 1\nframe 2 2\nanimation a 0\nak\nak\n",
         "art/Jackal.txt: line 3: animation \"a\": duration 0 is not a positive multiple of 10 ms"},
        {"sprite 1\nframe 2 2\nanimation a 100 100\nak\nak\nanimation b 100\nak\nak\n",
         "art/Jackal.txt: line 6: animation \"a\" declares 2 frames, found 1"},
        {"sprite 1\nframe 2 2\nanimation a 100\nak\nak\n\nak\nak\n", "art/Jackal.txt: line 7: animation \"a\" declares 1 frames, found 2"},
        {"sprite 1\nframe 2 2\nanimation a 100\nak\na\n", "art/Jackal.txt: line 5: animation \"a\" frame 0: ragged row of 1 pixels, expected 2"},
        {"sprite 1\nframe 2 2\nanimation a 100\naz\nak\n", "art/Jackal.txt: line 4: animation \"a\" frame 0: unknown palette character \"z\""},
        {"sprite 1\nframe 2 2\nanimation a 100 across 0\nak\nak\n", "art/Jackal.txt: line 3: across must be at least 1"},
        {"sprite 1\nframe 2 2\nanimation a mirror b\n", "art/Jackal.txt: line 3: no earlier animation \"b\" to mirror"},
        {"frame 2 2\nanimation a 100\nak\nak\n", "art/Jackal.txt: missing \"sprite <id>\""},
    };
    for (const auto& c : cases) EXPECT_EQ(spriteError(c.text), c.error) << c.text;
}

TEST(BackgroundArt, DrawsRidgesInPaletteColoursAndRepeatsSeamlessly) {
    // The wave's period of 32 fits twice into the width of 64, so the ridge ends at the height it
    // starts with and the picture can be repeated side by side.
    BackgroundArt art = BackgroundArt::parse(
        "bg.json",
        R"({"id": 300, "width": 64, "height": 32, "stars": {"colour": "light", "count": 5, "seed": 3, "bottom": 10},
            "ridges": [{"colour": "sand", "crest": "light", "base": 20, "waves": [{"amplitude": 4, "period": 32}]}]})",
        artPalette());
    const Image& img = art.image();
    for (std::uint32_t p : img.pixels()) EXPECT_TRUE(artPalette().holdsPixel(p));
    // The crest meets itself across the seam: column 0 continues column 63.
    auto crest = [&](int x) {
        // The search starts at row 10 because the stars stay above it. The first opaque pixel from
        // there down belongs to the ridge, whose crest lies between 20 - 4 = 16 and 20 + 4 = 24.
        for (int y = 10; y < 32; ++y)
            if (alphaOf(img.at(x, y))) return y;
        return -1;
    };
    // Neighbouring columns of a gentle wave may differ by one pixel, so the seam is allowed the
    // same.
    EXPECT_LE(std::abs(crest(0) - crest(63)), 1);
    // The bottom row is well below the crest line, so it shows the ridge's own colour and not that
    // of the crest.
    EXPECT_EQ(img.at(5, 31), rgbaOf(0xF2C57C));
}

TEST(BackgroundArt, RefusesUnknownKeysColoursAndPeriods) {
    auto error = [](const char* text) {
        try {
            BackgroundArt::parse("bg.json", text, artPalette());
        } catch (const ContentError& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    EXPECT_EQ(error(R"({"id": 1, "width": 64, "height": 32, "ridge": []})"), "bg.json: /ridge: unknown key \"ridge\"");
    EXPECT_EQ(error(R"({"id": 1, "width": 64, "height": 32, "ridges": [{"colour": "sky", "base": 3}]})"),
              "bg.json: /ridges/0/colour: no palette colour \"sky\"");
    // 64 is two periods of 30 with 4 pixels left over, so the wave would jump at the seam.
    EXPECT_EQ(error(R"({"id": 1, "width": 64, "height": 32, "ridges": [{"colour": "sand", "base": 3, "waves": [{"amplitude": 1, "period": 30}]}]})"),
              "bg.json: /ridges/0/waves/0/period: the period must divide the width 64");
    // The text is 22 bytes long and stops after a comma, so the error is placed at byte 23, just
    // past its end.
    EXPECT_EQ(error(R"({"id": 1, "width": 64,)"), "bg.json: byte 23: malformed JSON");
}

TEST(OutputFolder, LeavesNothingWhenNotCommittedAndReplacesWholeOnCommit) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("content-out-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // Clears what an interrupted earlier run may have left under the same name.
    fs::remove_all(dir);
    {
        OutputFolder out(dir);
        out.writeText("a/old.txt", "old");
        out.commit();
    }
    {
        // The inner block destroys the writer before the checks run. Without a commit the earlier
        // output must survive and the new file must not appear.
        OutputFolder out(dir);
        out.writeText("b/new.txt", "new");
        // a failing tool never commits
    }
    EXPECT_TRUE(fs::exists(dir / "a/old.txt"));
    EXPECT_FALSE(fs::exists(dir / "b"));
    {
        OutputFolder out(dir);
        out.writeText("b/new.txt", "new");
        out.commit();
    }
    // A commit replaces the folder as a whole and does not merge: a/old.txt was not written this
    // time, so it is gone.
    EXPECT_FALSE(fs::exists(dir / "a"));
    EXPECT_TRUE(fs::exists(dir / "b/new.txt"));
    // Counts the entries beside the folder whose names begin with its name. Just the folder itself
    // may remain, so a working copy left under a longer name by either kind of run would raise the
    // count.
    std::size_t siblings = 0;
    for (const auto& e : fs::directory_iterator(dir.parent_path()))
        if (e.path().filename().string().rfind(dir.filename().string(), 0) == 0) ++siblings;
    EXPECT_EQ(siblings, 1u);
    fs::remove_all(dir);
}
