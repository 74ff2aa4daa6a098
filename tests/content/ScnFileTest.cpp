/*
 * Follows a scene's tile layers from a text grid to the bytes of a .scn file and back. fromGrid
 * turns each layer into a block of runs, encode packs the blocks, and decode and the text form
 * have to lead back to the same data. The grids are parsed against a tiny palette and tile set
 * kept in memory. Truncated bytes and malformed text must end in an exception.
 */
#include "contentkit/ContentError.h"
#include "contentkit/Palette.h"
#include "contentkit/TextSource.h"
#include "contentkit/TilesetSource.h"
#include "scn/ScnFile.h"
#include "scn/TileGrid.h"

#include <gtest/gtest.h>

#include <string>

using namespace tools::content;

namespace {

const char* kPalette = "a sand #F2C57C\nk ink #1A0F24\n";

// Tiles are numbered in the order they are declared, so '#' is tile 0 and 'v' is tile 1 in the
// runs expected below.
std::string tileset() {
    std::string rows;
    for (int i = 0; i < 2; ++i) rows += "aa\n";
    return "tileset 200\nsize 2 2\nacross 2\ntile # solid\n" + rows + "tile v open\nkk\nkk\n";
}

// The palette and the tile set are parsed once, on the first call, and in this order, because
// parsing the tile set needs the palette.
TileGrid grid(const std::string& text) {
    static Palette palette = Palette::parse(TextSource::fromText("palette.txt", kPalette));
    static TilesetSource set = TilesetSource::parse(TextSource::fromText("tiles.txt", tileset()), palette);
    return TileGrid::parse(TextSource::fromText("scene.tiles", text), set);
}

}  // namespace

// Runs go on across row ends: "##.." and ".vv#" read as one sequence give two '#', three empty
// cells (two from the first row, one from the second), two 'v' and one '#'. A layer marked empty
// still yields a block, just without runs.
TEST(ScnFile, RowMajorRunsWithEmptyCellsAsMinusOne) {
    auto blocks = ScnFile::fromGrid(grid("grid 4 2\nlayer 5\n##..\n.vv#\nlayer 6 empty\n"), 200);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].layerID, 5);
    std::vector<ScnFile::Run> expected{{0, 200, 0, 2}, {0, -1, -1, 3}, {0, 200, 1, 2}, {0, 200, 0, 1}};
    EXPECT_EQ(blocks[0].runs, expected);
    EXPECT_EQ(blocks[1].layerID, 6);
    EXPECT_TRUE(blocks[1].runs.empty());
}

// All block lengths come first, then the blocks. A length covers an 8-byte header plus 8 bytes for
// each run, hence 16 for layer 5 and 8 for layer 6.
TEST(ScnFile, EncodesBigEndianLengthsThenBlocks) {
    auto bytes = ScnFile::encode({{5, 0, {{0, 200, 1, 3}}}, {6, 0, {}}});
    std::vector<std::uint8_t> expected{0, 0, 0, 16, 0, 0, 0, 8,                 // block lengths
                                       0, 0, 0, 5, 0, 0, 0, 0,                  // layer 5, reserved
                                       0, 0, 0, 200, 0, 1, 0, 3,                // one run
                                       0, 0, 0, 6, 0, 0, 0, 0};                 // layer 6, no runs
    EXPECT_EQ(bytes, expected);
}

// The grid has 300 * 200 = 60000 equal cells. One run holds at most 32767, the largest signed
// 16-bit value, so a second one takes the remaining 27233.
TEST(ScnFile, SplitsRunsLongerThanTheSixteenBitLimit) {
    std::string text = "grid 300 200\nlayer 5\n";
    for (int r = 0; r < 200; ++r) text += std::string(300, '#') + "\n";
    auto blocks = ScnFile::fromGrid(grid(text), 200);
    ASSERT_EQ(blocks[0].runs.size(), 2u);
    EXPECT_EQ(blocks[0].runs[0].length, 32767);
    EXPECT_EQ(blocks[0].runs[1].length, 60000 - 32767);
}

TEST(ScnFile, DecodeAndTextFormRoundTrip) {
    auto blocks = ScnFile::fromGrid(grid("grid 4 2\nlayer 5\n##..\n.vv#\nlayer 6 empty\n"), 200);
    auto bytes = ScnFile::encode(blocks);
    EXPECT_EQ(ScnFile::decode(bytes, 2, "scene-1.scn"), blocks);
    EXPECT_EQ(ScnFile::encode(ScnFile::fromText(ScnFile::toText(blocks), "scene-1.txt")), bytes);
}

// Cuts the file at every length from 0 to one byte short of the whole. The message must name a
// block even when the cut falls within the leading lengths, and must give the shortened size as
// the position.
TEST(ScnFile, EveryTruncationIsReportedWithBlockAndNeverReadsPastTheEnd) {
    auto bytes = ScnFile::encode({{5, 0, {{0, 200, 1, 3}, {0, -1, -1, 1}}}, {6, 0, {{0, 200, 0, 4}}}});
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        std::vector<std::uint8_t> shortFile(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        try {
            ScnFile::decode(shortFile, 2, "scene-3.scn");
            FAIL() << "no error at length " << n;
        } catch (const std::runtime_error& e) {
            std::string what = e.what();
            EXPECT_EQ(what.rfind("scene-3.scn: block ", 0), 0u) << what;
            EXPECT_NE(what.find("truncated at byte " + std::to_string(n)), std::string::npos) << what;
        }
    }
    // The block a truncation falls in is named: the second run of block 0 is cut here.
    std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + 30);
    // Bytes 0-7 hold the two lengths and block 0 fills bytes 8-31, with its second run at 24-31. A
    // cut to 30 bytes therefore leaves that run 2 bytes short.
    EXPECT_THROW(
        {
            try {
                ScnFile::decode(cut, 2, "scene-3.scn");
            } catch (const std::runtime_error& e) {
                // The message is checked here and the exception thrown on, since EXPECT_THROW has
                // to see it leave the statement.
                EXPECT_STREQ(e.what(), "scene-3.scn: block 0: truncated at byte 30");
                throw;
            }
        },
        std::runtime_error);
}

// The cases are a run before any layer, a layer ID that is no number, a run with a field missing,
// a length of 40000 above the 16-bit limit, and an unknown keyword.
TEST(ScnFile, TextFormRefusesMalformedLines) {
    for (const char* text : {"run 0 200 1 3\n", "layer x reserved 0\n", "layer 5 reserved 0\nrun 0 200 1\n",
                             "layer 5 reserved 0\nrun 0 200 1 40000\n", "block 5\n"})
        EXPECT_THROW(ScnFile::fromText(text, "bad.txt"), std::runtime_error) << text;
}
