// Tilesets and tiles on the CPU: the padded sheet and the rectangles on it at
// three asset scales, tile animation, the frame a tile shows after its
// tileset loads, and the composed strips of autotiles.

#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "engine/Data.h"
#include "models/scene/AutotileFormat.h"
#include "models/scene/Corners.h"
#include "models/scene/Tile.h"
#include "models/scene/Tileset.h"
#include "platform/display/Tileset.h"

namespace scenetest {
namespace {

using com::tessary::Data;
using com::tessary::models::scene::AutotileFormat;
using com::tessary::models::scene::Corners;
using com::tessary::models::scene::Tile;
using com::tessary::models::scene::Tileset;
using platform::display::BitmapData;
using platform::geom::Point;
using platform::geom::Rectangle;

// A distinct opaque colour for every pixel.
uint32_t code(int x, int y) {
  return 0xFF000000u | static_cast<uint32_t>(x) << 8 | static_cast<uint32_t>(y);
}

core::Ref<BitmapData> coded(int w, int h) {
  auto image = BitmapData::create(w, h, true, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image->setPixel32(x, y, code(x, y));
  return image;
}

// A tileset of across × down tiles whose frame index is their identifier.
core::Ref<Tileset> grid(int32_t tile, int32_t across, int32_t down) {
  auto tileset =
      core::make<Tileset>(7, -1, "Grid", across, down, tile, tile, true, std::vector<core::Ref<Tile>>());
  for (int32_t i = 0; i < across * down; ++i)
    tileset->tiles.push_back(Tile::create(i, -1, "", i, {100}, nullptr, nullptr, tileset.get()));
  return tileset;
}

using TilesetTest = SceneTest;

TEST_F(TilesetTest, TheSheetPadsEveryTileWithItsOwnEdges) {
  auto image = coded(32, 32);
  auto sheet = grid(16, 2, 2)->convertPixels(*image);
  ASSERT_EQ(sheet->width(), 36);
  ASSERT_EQ(sheet->height(), 36);
  for (int j = 0; j < 16; ++j)
    for (int i = 0; i < 16; ++i)
      ASSERT_EQ(sheet->getPixel32(19 + i, 1 + j), code(16 + i, j)) << i << "," << j;
  for (int j = 0; j < 16; ++j) {
    EXPECT_EQ(sheet->getPixel32(18, 1 + j), code(16, j));  // left gutter of tile (1, 0)
    EXPECT_EQ(sheet->getPixel32(35, 1 + j), code(31, j));  // its right gutter
    EXPECT_EQ(sheet->getPixel32(19 + j, 0), code(16 + j, 0));
    EXPECT_EQ(sheet->getPixel32(19 + j, 17), code(16 + j, 15));
  }
  for (auto [x, y] : {std::pair{0, 0}, {17, 0}, {18, 17}, {35, 35}, {17, 18}})
    EXPECT_EQ(sheet->getPixel32(x, y), 0u);
}

TEST_F(TilesetTest, RectanglesLieOnTheirCellsAtEveryScale) {
  Engine::SCALE = 2;
  auto twice = grid(16, 2, 2);
  const Rectangle r = twice->getImageSourceForTile(3, 16, 16);
  EXPECT_EQ(r, Rectangle(35, 35, 32, 32));
  // At 1.5 a 15-pixel tile is 22 drawing pixels: each rectangle shows exactly
  // its own tile of the sheet.
  Engine::SCALE = 1.5;
  auto tiles = grid(15, 3, 2);
  auto image = coded(66, 44);
  tiles->pixels = image;
  tiles->setupFLTileset();
  ASSERT_TRUE(tiles->flTileset);
  const BitmapData& sheet = *tiles->flTileset->bitmapData();
  for (int32_t id = 0; id < 6; ++id) {
    const Rectangle rect = tiles->flTileset->getRect(tiles->sheetID(id));
    ASSERT_EQ(rect.width, 22);
    ASSERT_EQ(rect.height, 22);
    const int cx = id % 3 * 22, cy = id / 3 * 22;
    for (int j = 0; j < 22; ++j)
      for (int i = 0; i < 22; ++i)
        ASSERT_EQ(sheet.getPixel32(static_cast<int>(rect.x) + i, static_cast<int>(rect.y) + j),
                  code(cx + i, cy + j))
            << "tile " << id << " at " << i << "," << j;
  }
  // An identifier without a tile: a rectangle at (0, 0) of the size.
  EXPECT_EQ(tiles->getImageSourceForTile(40, 15, 15), Rectangle(0, 0, 22, 22));
}

// A tile's cell is frameIndex taken row by row on framesAcross columns,
// whatever the width of the image: every rectangle lies on the sheet and shows
// that cell of the image, or nothing where the cell lies past the image's edge.
TEST_F(TilesetTest, RectanglesFollowFramesAcrossWhenTheImageWidthDisagrees) {
  struct Case {
    int32_t across;
    int imageColumns;
  };
  for (const Case c : {Case{3, 2}, Case{1, 2}, Case{4, 1}}) {
    SCOPED_TRACE(::testing::Message() << "across " << c.across << ", image " << c.imageColumns << " tiles wide");
    auto tiles = grid(16, c.across, 2);
    tiles->pixels = coded(16 * c.imageColumns, 32);
    tiles->setupFLTileset();
    ASSERT_TRUE(tiles->flTileset);
    const BitmapData& sheet = *tiles->flTileset->bitmapData();
    EXPECT_EQ(sheet.height(), 36);
    for (int32_t id = 0; id < c.across * 2; ++id) {
      const Rectangle rect = tiles->flTileset->getRect(tiles->sheetID(id));
      ASSERT_EQ(rect.width, 16);
      ASSERT_GE(rect.x, 0);
      ASSERT_LE(rect.x + rect.width, sheet.width()) << "tile " << id;
      ASSERT_LE(rect.y + rect.height, sheet.height()) << "tile " << id;
      const int column = id % c.across, row = id / c.across;
      for (int j = 0; j < 16; ++j)
        for (int i = 0; i < 16; ++i) {
          const uint32_t want = column < c.imageColumns ? code(column * 16 + i, row * 16 + j) : 0u;
          ASSERT_EQ(sheet.getPixel32(static_cast<int>(rect.x) + i, static_cast<int>(rect.y) + j), want)
              << "tile " << id << " at " << i << "," << j;
        }
    }
  }
}

TEST_F(TilesetTest, TileFramesAdvanceOnTheStepAfterTheirDuration) {
  auto tile = core::make<Tile>(0, -1, "", 0, std::vector<int32_t>{100, 100}, nullptr, nullptr, nullptr);
  for (int step = 1; step <= 10; ++step) tile->update(10);
  EXPECT_EQ(tile->currFrame, 0);
  tile->update(10);
  EXPECT_EQ(tile->currFrame, 1);
  EXPECT_EQ(tile->currTime, 10);
  EXPECT_TRUE(tile->updateSource);
  // A long step changes one frame and keeps the rest.
  tile->update(1000);
  EXPECT_EQ(tile->currFrame, 0);
  EXPECT_EQ(tile->currTime, 910);
  Engine::paused = true;
  tile->update(10);
  EXPECT_EQ(tile->currTime, 910);
  Engine::paused = false;
  auto still = core::make<Tile>(0, -1, "", 0, std::vector<int32_t>{100}, nullptr, nullptr, nullptr);
  still->update(1000);
  EXPECT_EQ(still->currFrame, 0);
  EXPECT_EQ(still->currTime, 0);
}

TEST_F(TilesetTest, AnAnimatedTileShowsItsFirstFrameOnceItsTilesetLoads) {
  set.atlases = {{1, "Tiles", true, {200}}};
  set.resources = {tilesetRecord(200, 1, 16, 16, 2, 1, {{0, -1, 0, {100, 100, 100}}, {1}})};
  set.writeFile("assets/graphics/1x/tileset-200.png", png(32, 16, code));
  set.writeFile("assets/graphics/1x/tileset-200-0.png", png(48, 16, code));
  set.write();
  com::tessary::models::GameModel::get();
  auto* tileset = dynamic_cast<Tileset*>(Data::get().resource(200));
  ASSERT_NE(tileset, nullptr);
  ASSERT_TRUE(tileset->graphicsLoaded);
  Tile& tile = *tileset->tiles[0];
  ASSERT_TRUE(tile.data);
  EXPECT_EQ(tile.data->numRects(), 3);
  EXPECT_EQ(tile.data->getRect(2), Rectangle(32, 0, 16, 16));
  EXPECT_EQ(tile.currFrame, 0);
  // The plain tile draws from the sheet.
  EXPECT_FALSE(tileset->tiles[1]->data);
  EXPECT_EQ(tileset->flTileset->numRects(), 2);
}

// Strips of a 3-frame autotile of a format 2 tiles across and 3 down whose
// looks take the pieces given; the last look has no corners.
std::vector<core::Ref<BitmapData>> strips(int tileSize) {
  std::vector<core::Ref<Corners>> byFlag(256);
  auto a = core::make<Corners>(Point(0, 0), Point(3, 0), Point(0, 5), Point(3, 5));
  auto b = core::make<Corners>(Point(1, 2), Point(2, 2), Point(1, 3), Point(2, 3));
  for (int f = 0; f < 255; ++f) byFlag[f] = f % 2 ? b : a;
  auto format = core::make<AutotileFormat>("F", 1, 2, 3, byFlag);  // flags 255 has no corners
  auto tile = core::make<Tile>(0, -1, "", 0, std::vector<int32_t>{100, 100, 100}, format, nullptr, nullptr);
  return tile->createAutotileAnimations(*coded(2 * 3 * tileSize, 3 * tileSize), *format);
}

TEST_F(TilesetTest, AutotileStripsAreComposedFromQuarterTiles) {
  auto looks = strips(32);
  ASSERT_EQ(looks.size(), 3u);
  for (const auto& s : looks) {
    EXPECT_EQ(s->width(), 96);
    EXPECT_EQ(s->height(), 32);
  }
  // Frame j of look a: its top-right quarter is piece (3, 0) of frame block j,
  // the bottom-left piece (0, 5).
  for (int j = 0; j < 3; ++j) {
    const int o = 2 * j * 32;
    EXPECT_EQ(looks[0]->getPixel32(j * 32 + 16, 0), code(3 * 16 + o, 0));
    EXPECT_EQ(looks[0]->getPixel32(j * 32 + 15, 31), code(o + 15, 5 * 16 + 15));
    EXPECT_EQ(looks[1]->getPixel32(j * 32, 0), code(16 + o, 32));
  }
  // A look without corners stays transparent.
  EXPECT_EQ(looks[2]->getPixel32(40, 20), 0u);
}

TEST_F(TilesetTest, OddTileSizesLeaveTheLastColumnAndRowTransparent) {
  auto looks = strips(33);
  ASSERT_EQ(looks[0]->width(), 99);
  ASSERT_EQ(looks[0]->height(), 33);
  for (int j = 0; j < 3; ++j)
    for (int k = 0; k < 33; ++k) {
      EXPECT_EQ(looks[0]->getPixel32(j * 33 + 32, k), 0u) << j << "," << k;
      EXPECT_EQ(looks[0]->getPixel32(j * 33 + k, 32), 0u) << j << "," << k;
      ASSERT_NE(looks[0]->getPixel32(j * 33 + 31, 31), 0u);
    }
}

}  // namespace
}  // namespace scenetest
