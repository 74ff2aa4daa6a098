// No content tool crashes on broken input: truncations and byte damage of the
// game's real sources either still parse or give a clear error.

#include "artgen/BackgroundArt.h"
#include "artgen/SpriteArt.h"
#include "contentkit/Palette.h"
#include "contentkit/TextSource.h"
#include "contentkit/TilesetSource.h"
#include "fontgen/PixelFont.h"
#include "fontgen/TrueTypeFont.h"
#include "scn/ScnFile.h"
#include "scn/TileGrid.h"
#include "sfxgen/SoundDescription.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <random>

using namespace tools::content;

namespace {

// Binary mode keeps the bytes as they are on disk. A missing file reads as empty, which callers
// must rule out before using the text.
std::string readFile(const std::string& relative) {
    std::ifstream in(std::string(DD_CONTENT_DIR) + "/" + relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Feeds damaged copies of text to parse; every outcome but a crash or a
// non-standard exception is fine. Returns how many copies were refused.
int damage(const std::string& text, const std::function<void(const std::string&)>& parse, unsigned seed) {
    // A fixed seed gives the same damage on every run, so a failure can be repeated.
    std::mt19937 random(seed);
    int refused = 0;
    auto attempt = [&](const std::string& broken) {
        try {
            parse(broken);
        } catch (const std::exception&) {
            ++refused;
        }
    };
    // Takes at most about 97 cuts, starting with the empty text: 970 bytes give a step of 11. The
    // added 1 keeps the step above zero for texts shorter than 97 bytes, where the loop would
    // otherwise never end.
    for (std::size_t cut = 0; cut < text.size(); cut += 1 + text.size() / 97) attempt(text.substr(0, cut));
    const char junk[] = {'\0', '\n', ' ', '#', '.', 'X', '"', '{', '9', '-', '\xff'};
    for (int round = 0; round < 150; ++round) {
        std::string broken = text;
        // The text must not be empty, or the remainder would divide by zero. Two of the three hits
        // may land on the same byte, or write the character already there, so a copy can come out
        // unchanged.
        for (int k = 0; k < 3; ++k) broken[random() % broken.size()] = junk[random() % sizeof junk];
        attempt(broken);
    }
    return refused;
}

const Palette& packagedPalette() {
    // Loaded on the first call and kept for the whole run, because the parsers below ask for it
    // once per damaged copy.
    static Palette p = Palette::load(std::string(DD_CONTENT_DIR) + "/palette.txt");
    return p;
}

}  // namespace

TEST(MalformedInput, TextSourcesNeverCrashTheGenerators) {
    // Parsed from the intact file, so a refused scene is due to the damaged tile text and not to
    // its tileset. The scene lambda holds it by reference.
    const TilesetSource tiles = TilesetSource::parse(TextSource::load(std::string(DD_CONTENT_DIR) + "/tilesets/desert.txt"), packagedPalette());
    // Some entries go on to encode, pack or render, so a damaged copy that still parses has to get
    // through the next stage too.
    struct Source {
        const char* file;
        std::function<void(const std::string&)> parse;
    } sources[] = {
        {"art/Tourist.txt", [](const std::string& t) { SpriteArt::parse(TextSource::fromText("t", t), packagedPalette()); }},
        {"tilesets/desert.txt", [](const std::string& t) { TilesetSource::parse(TextSource::fromText("t", t), packagedPalette()); }},
        {"scenes/4-4.tiles", [&](const std::string& t) { ScnFile::encode(ScnFile::fromGrid(TileGrid::parse(TextSource::fromText("t", t), tiles), 200)); }},
        {"fonts/pixel-small.txt", [](const std::string& t) { PixelFont::parse(TextSource::fromText("t", t), 0xFFFFFFFF).pack(256, 1); }},
        {"palette.txt", [](const std::string& t) { Palette::parse(TextSource::fromText("t", t)); }},
        {"backgrounds/far-dunes.json", [](const std::string& t) { BackgroundArt::parse("b", t, packagedPalette()); }},
        {"sounds/63-hooves.json", [](const std::string& t) { SoundDescription::parse("s", t).render(); }},
    };
    unsigned seed = 1;
    for (const auto& s : sources) {
        std::string text = readFile(s.file);
        ASSERT_FALSE(text.empty()) << s.file;
        // At least one refusal shows that the damage really reaches the parser's checks.
        EXPECT_GT(damage(text, s.parse, seed++), 0) << s.file << ": damage was never refused";
    }
}

TEST(MalformedInput, DamagedFacesAndTileFilesAreRefusedNotRead) {
    std::ifstream in(std::string(DD_FACES_DIR) + "/DejaVuSans-Bold.ttf", std::ios::binary);
    std::vector<unsigned char> face((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(face.empty());
    // From no bytes at all, through 11, one short of the 12-byte font header, to a third of the
    // face, where the header is whole but later data is gone.
    for (std::size_t cut : {std::size_t{0}, std::size_t{11}, std::size_t{100}, face.size() / 3})
        EXPECT_THROW(TrueTypeFont::rasterise("cut.ttf", std::vector<unsigned char>(face.begin(), face.begin() + static_cast<std::ptrdiff_t>(cut)), {}, 0xFFFFFFFF),
                     std::runtime_error)
            << cut;
    std::mt19937 random(9);
    // A small valid file to damage, with one entry that holds two records, negative values among
    // them, and one that holds none.
    auto bytes = ScnFile::encode({{5, 0, {{0, 200, 1, 3}, {0, -1, -1, 40}}}, {6, 0, {}}});
    for (int round = 0; round < 300; ++round) {
        auto broken = bytes;
        // The new length runs from 0 up to and including the full size, so some rounds damage
        // bytes without cutting any.
        broken.resize(random() % (bytes.size() + 1));
        for (auto& b : broken)
            if (random() % 8 == 0) b = static_cast<std::uint8_t>(random());
        // Both a result and a std::runtime_error are accepted here; an exception of another type
        // escapes and fails the test.
        try {
            ScnFile::decode(broken, 2, "scene-1.scn");
        } catch (const std::runtime_error&) {
        }
    }
}
