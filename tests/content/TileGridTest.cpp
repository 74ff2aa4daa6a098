/*
 * Checks how text grids are parsed against a tile set: legend characters become tile indexes, -1
 * stands for an empty cell, and the layer named by "collision" decides which cells are solid.
 * Malformed grids must be refused with an exact message. The fixtures are built on first use, the
 * palette before the tile set that needs it.
 */
#include "contentkit/ContentError.h"
#include "contentkit/Palette.h"
#include "contentkit/TextSource.h"
#include "contentkit/TilesetSource.h"
#include "scn/TileGrid.h"

#include <gtest/gtest.h>

using namespace tools::content;

namespace {

const Palette& gridPalette() {
    static Palette p = Palette::parse(TextSource::fromText("palette.txt", "a sand #F2C57C\nk ink #1A0F24\n"));
    return p;
}

// '#' becomes tile 0 and is solid, 'v' becomes tile 1 and is open, so the tests can tell an
// occupied cell from a solid one.
const TilesetSource& gridTileset() {
    static TilesetSource t = TilesetSource::parse(
        TextSource::fromText("tiles.txt", "tileset 200\nsize 2 2\nacross 2\ntile # solid\naa\naa\ntile v open\nkk\nkk\n"), gridPalette());
    return t;
}

// Gives an empty string when the text parses, so a case that is wrongly accepted shows as a
// mismatch. Exceptions other than ContentError pass through and fail the test.
std::string errorOf(const std::string& text) {
    try {
        TileGrid::parse(TextSource::fromText("scenes/1-2.tiles", text), gridTileset());
    } catch (const ContentError& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(TileGrid, ReadsCellsAndSolidity) {
    TileGrid g = TileGrid::parse(TextSource::fromText("t", "grid 3 2\ncollision 5\nlayer 5\n#v.\n##.\n"), gridTileset());
    EXPECT_EQ(g.columns(), 3);
    // Cells are stored row by row: "#v." gives 0, 1, -1 and "##." gives 0, 0, -1.
    EXPECT_EQ(g.layer(5)->cells, (std::vector<int>{0, 1, -1, 0, 0, -1}));
    // Only the '#' cells are solid. The 'v' cell holds a tile but counts as free, like the empty
    // ones.
    EXPECT_EQ(g.solidCells(gridTileset()), (std::vector<bool>{true, false, false, true, true, false}));
}

TEST(TileGrid, RefusesMalformedGridsNamingFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"grid 3 2\nlayer 5\n#x.\n##.\n", "scenes/1-2.tiles: line 3: unknown legend character \"x\""},
        {"grid 3 2\nlayer 5\n#.\n##.\n", "scenes/1-2.tiles: line 3: layer 5: row of 2 cells, the grid has 3 columns"},
        {"grid 3 2\nlayer 5\n##.\n", "scenes/1-2.tiles: line 4: layer 5: expected 2 rows, found 1"},
        {"grid 3 2\nlayer 5\n##.\n##.\n##.\n", "scenes/1-2.tiles: line 5: layer 5: more rows than the grid's 2"},
        {"layer 5\n##.\n", "scenes/1-2.tiles: line 1: \"grid\" must come before the layers"},
        {"grid 3 2\nlayer 5 empty\nlayer 5 empty\n", "scenes/1-2.tiles: line 3: layer 5 given twice"},
        {"grid 3 2\ncollision 6\nlayer 5 empty\n", "scenes/1-2.tiles: collision layer 6 has no cells"},
        {"grid 0 2\n", "scenes/1-2.tiles: line 1: grid sizes must be positive"},
    };
    for (const auto& c : cases) EXPECT_EQ(errorOf(c.text), c.error) << c.text;
}
