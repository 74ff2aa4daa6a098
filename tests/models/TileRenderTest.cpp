// Tile layers and colour backgrounds through the renderer: autotile looks,
// the window of cells a view covers, one tile map and one draw call per
// display tileset, redraws that allocate nothing once warm, and the pixels
// of colour and gradient fills.

#include <gtest/gtest.h>

#include <functional>

#include "../platform/PlatformTestEnvironment.h"
#include "engine/Data.h"
#include "SceneFixture.h"
#include "models/background/ColorBackground.h"
#include "models/background/GradientBackground.h"
#include "models/scene/AutotileFormat.h"
#include "models/scene/Corners.h"
#include "models/scene/Tile.h"
#include "models/scene/TileLayer.h"
#include "models/scene/Tileset.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/render/Renderer.h"
#include "support/AllocationCounter.h"

namespace scenetest {
namespace {

namespace ms = com::tessary::models::scene;
using com::tessary::models::background::ColorBackground;
using com::tessary::models::background::GradientBackground;
using platform::display::BitmapData;
using platform::test::near;

// A tileset of one plain 32-pixel tile, its sheet built.
core::Ref<ms::Tileset> plainTileset(int32_t id, uint32_t colour) {
  auto set = core::make<ms::Tileset>(id, -1, "", 1, 1, 32, 32, true, std::vector<core::Ref<ms::Tile>>());
  set->tiles.push_back(ms::Tile::create(0, -1, "", 0, {100}, nullptr, nullptr, set.get()));
  set->pixels = BitmapData::create(32, 32, true, colour);
  set->setupFLTileset();
  return set;
}

// The cells of a layer that `filled` picks, by row and column, hold the tileset's tile.
void fill(ms::TileLayer& layer, int cols, int rows, const ms::Tileset& tileset,
          const std::function<bool(int, int)>& filled) {
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      if (filled(r, c)) layer.setTileAt(r, c, tileset.tiles[0]);
}

class TileRenderTest : public SceneTest {
 protected:
  void TearDown() override {
    platform::test::clearStage();
    SceneTest::TearDown();
  }
  // The current scene, cols × rows cells of 32 pixels, and the engine's scene size.
  core::Ref<com::tessary::models::Scene> sceneOfCells(int32_t cols, int32_t rows) {
    Engine::sceneWidth = cols * 32;
    Engine::sceneHeight = rows * 32;
    return currentScene(cols * 32, rows * 32, 32, 32);
  }
};

TEST_F(TileRenderTest, AutotileLooksFollowTheNeighbours) {
  // Every flags value its own look, so the look index is the flags value.
  std::vector<core::Ref<ms::Corners>> byFlag;
  for (int f = 0; f < 256; ++f)
    byFlag.push_back(core::make<ms::Corners>(platform::geom::Point(), platform::geom::Point(),
                                             platform::geom::Point(), platform::geom::Point()));
  auto format = core::make<ms::AutotileFormat>("All", 1, 1, 1, byFlag);
  auto tile = ms::Tile::create(3, -1, "", 0, {100}, format, nullptr, nullptr);
  ASSERT_EQ(tile->autotiles.size(), 256u);
  auto scene = currentScene(160, 160, 32, 32);
  ms::TileLayer layer(1, scene.get(), 5, 5);
  layer.setTileAt(2, 2, tile);
  EXPECT_EQ(layer.getAutotileAt(2, 2), 255);
  // In the top-left corner with itself to the right and below: only the
  // empty bottom-right neighbour differs; the cells outside add nothing.
  ms::TileLayer corner(1, scene.get(), 5, 5);
  for (auto [r, c] : {std::pair{0, 0}, {0, 1}, {1, 0}}) corner.setTileAt(r, c, tile);
  EXPECT_EQ(corner.getAutotileAt(0, 0), 4);
  // Another tile of the same format counts as different on both sides.
  auto other = ms::Tile::create(4, -1, "", 0, {100}, format, nullptr, nullptr);
  corner.setTileAt(1, 1, other);
  EXPECT_EQ(corner.getAutotileAt(0, 0), 4);
  EXPECT_EQ(corner.getAutotileAt(1, 1), 255);
}

// An animated autotile read from the data: each cell shows its look's strip
// at the tile's current frame, and a step that changes the frame changes what
// the next draw shows.
TEST_F(TileRenderTest, AnAnimatedAutotileShowsItsNextFrameAfterItsDuration) {
  set.gameExtra = [](rz::game::ZrfGame& game, Writer&) { writeAutotileFormat(game, 3, 1, 1, 1); };
  set.atlases = {{1, "Tiles", true, {200}}};
  set.resources = {tilesetRecord(200, 1, 32, 32, 1, 1, {{.id = 0, .durations = {100, 100}, .autotile = 3}})};
  set.writeFile("assets/graphics/1x/tileset-200.png", png(32, 32, [](int, int) { return 0xFF808080u; }));
  // Frame 0 red, frame 1 blue, each one tile of the format.
  set.writeFile("assets/graphics/1x/tileset-200-0.png",
                png(64, 32, [](int x, int) { return x < 32 ? 0xFFFF0000u : 0xFF0000FFu; }));
  set.write();
  com::tessary::models::GameModel::get();
  auto* tileset = dynamic_cast<ms::Tileset*>(com::tessary::Data::get().resource(200));
  ASSERT_TRUE(tileset && tileset->graphicsLoaded);
  core::Ref<ms::Tile> tile = tileset->tiles[0];
  ASSERT_TRUE(tile->hasAutotiles());
  ASSERT_EQ(tile->autotiles.size(), 1u);
  ASSERT_TRUE(tile->autotiles[0]->data);
  auto scene = sceneOfCells(4, 4);
  auto layer = core::make<ms::TileLayer>(1, scene.get(), 4, 4);
  layer->setTileAt(1, 1, tile);
  platform::test::stage().addChild(layer);
  auto shows = [&](uint32_t colour, int32_t frame) {
    layer->draw(0, 0);
    ASSERT_EQ(layer->tilemaps().size(), 1u);
    const auto& map = *layer->tilemaps()[0].second;
    ASSERT_EQ(map.numTiles(), 1);
    EXPECT_EQ(map.tiles()[0].id, frame);
    auto out = platform::test::renderStage();
    EXPECT_TRUE(near(out->getPixel32(48, 48), colour)) << platform::test::hex(out->getPixel32(48, 48));
  };
  tile->currFrame = 0;
  tile->currTime = 0;
  shows(0xFFFF0000u, 0);
  for (int step = 0; step < 10; ++step) tile->update(10);
  EXPECT_FALSE(tile->updateSource);
  tile->update(10);
  ASSERT_TRUE(tile->updateSource);
  shows(0xFF0000FFu, 1);
  for (int step = 0; step < 9; ++step) tile->update(10);
  shows(0xFF0000FFu, 1);
  tile->update(10);
  shows(0xFFFF0000u, 0);
}

TEST_F(TileRenderTest, AViewCoversOneScreenOfCellsAndTwoMore) {
  auto scene = sceneOfCells(40, 30);
  auto tileset = plainTileset(5, 0xFF336699u);
  ms::TileLayer layer(1, scene.get(), 40, 30);
  fill(layer, 40, 30, *tileset, [](int, int) { return true; });
  layer.draw(0, 0);
  ASSERT_EQ(layer.tilemaps().size(), 1u);
  const auto& map = *layer.tilemaps()[0].second;
  ASSERT_EQ(map.numTiles(), 32 * 20);
  double maxX = 0, maxY = 0;
  for (const auto& t : map.tiles()) {
    maxX = std::max(maxX, t.x);
    maxY = std::max(maxY, t.y);
  }
  EXPECT_EQ(maxX, 31 * 32);
  EXPECT_EQ(maxY, 19 * 32);
  // Half a screen on: the window starts 15 columns in.
  layer.draw(480, 0);
  EXPECT_EQ(map.tiles().front().x, 15 * 32);
  EXPECT_EQ(map.numTiles(), 25 * 20);  // clipped to the grid's 40 columns
}

TEST_F(TileRenderTest, AViewThatShowsMoreTilesThanAnyBeforeAllocatesNothing) {
  // One row of tiles on the left half, every cell filled on the right: the
  // first view shows a few tiles, those further right up to a whole window.
  auto scene = sceneOfCells(80, 30);
  auto tileset = plainTileset(5, 0xFF336699u);
  ms::TileLayer layer(1, scene.get(), 80, 30);
  fill(layer, 80, 30, *tileset, [](int r, int c) { return c >= 40 || r == 0; });
  layer.draw(0, 0);
  ASSERT_EQ(layer.tilemaps().size(), 1u);
  const auto& map = *layer.tilemaps()[0].second;
  const int first = map.numTiles();
  const uint64_t before = testsupport::allocations();
  for (int x = 0; x <= 1280; x += 160) layer.draw(x, 0);
  EXPECT_EQ(testsupport::allocations() - before, 0u);
  EXPECT_EQ(map.numTiles(), 32 * 20);
  EXPECT_LT(first * 10, map.numTiles());
}

TEST_F(TileRenderTest, OneTileMapAndOneDrawCallPerDisplayTileset) {
  auto scene = currentScene(320, 320, 32, 32);
  Engine::sceneWidth = Engine::sceneHeight = 320;
  auto red = plainTileset(5, 0xFFFF0000u), blue = plainTileset(6, 0xFF0000FFu);
  auto layer = core::make<ms::TileLayer>(1, scene.get(), 10, 10);
  for (int r = 0; r < 10; ++r)
    for (int c = 0; c < 10; ++c) layer->setTileAt(r, c, (r < 5 ? red : blue)->tiles[0]);
  layer->draw(0, 0);
  ASSERT_EQ(layer->tilemaps().size(), 2u);
  EXPECT_EQ(layer->numChildren(), 2);
  platform::test::stage().addChild(layer);
  auto frame = platform::test::renderStage();
  EXPECT_EQ(platform::test::renderer().stats().drawCalls, 2);
  EXPECT_TRUE(near(frame->getPixel32(10, 10), 0xFFFF0000u)) << platform::test::hex(frame->getPixel32(10, 10));
  EXPECT_TRUE(near(frame->getPixel32(10, 170), 0xFF0000FFu))
      << platform::test::hex(frame->getPixel32(10, 170));
  // A redraw once warm allocates nothing, also when a tile reports a change.
  layer->draw(0, 0);
  red->tiles[0]->updateSource = true;
  const uint64_t before = testsupport::allocations();
  layer->draw(0, 0);
  layer->draw(32, 0);
  EXPECT_EQ(testsupport::allocations() - before, 0u);
  EXPECT_FALSE(red->tiles[0]->updateSource);
}

TEST_F(TileRenderTest, ColourAndGradientFillsDrawTheirRows) {
  auto shape = core::make<platform::display::Shape>();
  platform::test::stage().addChild(shape);
  ColorBackground(ColorBackground::WHITE).draw(shape->graphics(), 0, 0, 200, 100);
  auto frame = platform::test::renderStage();
  EXPECT_TRUE(near(frame->getPixel32(100, 50), 0xFFFFFFFFu))
      << platform::test::hex(frame->getPixel32(100, 50));
  // TRANSPARENT leaves what was drawn.
  ColorBackground(ColorBackground::TRANSPARENT).draw(shape->graphics(), 0, 0, 200, 100);
  frame = platform::test::renderStage();
  EXPECT_TRUE(near(frame->getPixel32(100, 50), 0xFFFFFFFFu));
  GradientBackground(0x3B1F5C, 0xF08A5D).draw(shape->graphics(), 0, 0, 300, 500);
  frame = platform::test::renderStage();
  for (int x : {0, 150, 299}) {
    EXPECT_TRUE(near(frame->getPixel32(x, 0), 0xFF3B1F5Cu)) << platform::test::hex(frame->getPixel32(x, 0));
    EXPECT_TRUE(near(frame->getPixel32(x, 499), 0xFFF08A5Du))
        << platform::test::hex(frame->getPixel32(x, 499));
  }
}

}  // namespace
}  // namespace scenetest
