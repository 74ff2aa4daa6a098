// The layer, background and tile-reading calls over layers placed in the
// running engine: appearance and fades, the standard layers, colour
// backgrounds, added layers, and what a cell holds.

#include "ScriptFixture.h"
#include "graphics/BlendModes.h"
#include "models/Scene.h"
#include "models/scene/Layer.h"
#include "models/scene/Tile.h"
#include "models/scene/TileLayer.h"
#include "models/scene/Tileset.h"
#include "models/scene/layers/BackgroundLayer.h"
#include "platform/display/BlendMode.h"
#include "platform/display/Graphics.h"
#include "platform/display/Shape.h"
#include "utils/Utils.h"
#include "utils/motion/TweenFloat.h"

namespace scripttest {
namespace {

namespace ms = com::tessary::models::scene;
using core::Dynamic;

// Puts a small known scene and three layers into the running engine, then works them through the
// script calls and checks the layer objects, the engine's tables or the drawn graphics. The layers
// are a background called sky at the back, then back, then front, the last two with tiles of their
// own. Fades need steps() to move time on, while the other calls take effect at once. Several
// tests also pass a null layer or one of the wrong kind, which has to be ignored or read as
// missing.
class LayerCallsTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    scene = core::make<com::tessary::models::Scene>(1, "Level");
    // The width is not a whole number of tiles, 1000 / 32 = 31.25, so that the rounding of an
    // added tile layer shows. The height is exact at 640 / 32 = 20.
    scene->sceneWidth = 1000;
    scene->sceneHeight = 640;
    scene->tileWidth = 32;
    scene->tileHeight = 32;
    engine->scene = scene;
    // Only this test's layers: the loaded scene's go.
    com::tessary::utils::Utils::removeAllChildren(engine->master.get());
    // The tables are replaced along with the display children, as the calls look layers up here
    // and would otherwise still find those of the loaded scene.
    engine->interactiveLayers = core::make<core::Array>();
    engine->backgroundLayers = core::make<core::Array>();
    engine->layers = core::make<core::IntMap>();
    engine->layersByName = core::make<core::StringMap>();
    front = actorLayer(0, "front");
    back = actorLayer(1, "back");
    sky = core::make<ms::layers::BackgroundLayer>(2, "sky", 0, 0, 0, 1, platform::display::BlendMode::Normal, -1, false);
    // Positions run from back to front. The tests of the top and bottom layer depend on this
    // order.
    engine->insertLayer(sky, 0);
    engine->insertLayer(back, 1);
    engine->insertLayer(front, 2);
  }
  core::Ref<ms::Layer> actorLayer(int32_t id, const std::string& name) {
    // The grid is 4 by 4 cells, which is what makes row 9, column 9 fall outside it in
    // WhatACellHolds.
    return core::make<ms::Layer>(id, name, 0, 1, 1, 1, platform::display::BlendMode::Normal,
                                 core::make<ms::TileLayer>(id, scene.get(), 4, 4));
  }
  core::Ref<com::tessary::models::Scene> scene;
  core::Ref<ms::Layer> front, back;
  core::Ref<ms::layers::BackgroundLayer> sky;
};

TEST_F(LayerCallsTest, ShowHideAndFadeMoveTheDisplayOpacity) {
  call("hideTileLayer", {Dynamic(front)});
  EXPECT_DOUBLE_EQ(Script::getTileLayerOpacity(front), 0);
  // Showing has to bring back full opacity, not the value from before, so the layer is first set
  // to something between.
  front->setAlpha(0.3);
  call("showTileLayer", {Dynamic(front)});
  EXPECT_DOUBLE_EQ(Script::getTileLayerOpacity(front), 100);

  // The target is a fraction and the time is in seconds, while getTileLayerOpacity answers in
  // percent. From 1 to 0.5 over 2 seconds, 100 steps are half the way, so alpha is about 0.75, and
  // 200 steps end at 50 percent.
  call("fadeTileLayerTo", {Dynamic(front), Dynamic(0.5), Dynamic(2)});
  steps(100);
  const double halfWay = front->alpha();
  EXPECT_NEAR(halfWay, 0.75, 0.01);
  steps(100);
  EXPECT_NEAR(Script::getTileLayerOpacity(front), 50, 1e-9);
  // A second fade reuses the layer's tween and starts from where the layer is.
  auto tween = front->alphaTween;
  front->setAlpha(0.2);
  Script::fadeTileLayerTo(front, 1, 1, nullptr);
  EXPECT_EQ(front->alphaTween, tween);
  // One step is a hundredth of the one-second fade: 0.2 + 0.8 * 0.01 = 0.208. Had the tween kept
  // its old start, the value would differ.
  steps(1);
  EXPECT_NEAR(front->alpha(), 0.208, 1e-9);
  // A layer taken out of the stack mid-fade is still written to safely.
  engine->removeLayer(front.get());
  // Dropping the fixture's reference as well means the test itself no longer keeps the layer alive
  // while the rest of the fade runs.
  front = nullptr;
  steps(100);

  // Null layers and background layers do no harm.
  EXPECT_DOUBLE_EQ(Script::getTileLayerOpacity(nullptr), 0);
  Script::hideTileLayer(sky);
  EXPECT_DOUBLE_EQ(Script::getTileLayerOpacity(sky), 0);
}

TEST_F(LayerCallsTest, BlendModesReachTheTilesOfAnInteractiveLayerOnly) {
  const int add = com::tessary::graphics::BlendModes::get("add").toInt();
  // If "add" resolved to Normal, the checks below would pass without any change having been made.
  ASSERT_NE(add, platform::display::BlendMode::Normal);
  call("setBlendModeForLayer", {Dynamic(front), Dynamic("add")});
  EXPECT_EQ(front->blendMode(), add);
  EXPECT_EQ(front->tiles->blendMode(), add);
  // A null mode sets the layer and its tiles back to Normal. The mode may be given as a name, as
  // above, or as a number, as for the sky below.
  call("setBlendModeForLayer", {Dynamic(front), Dynamic()});
  EXPECT_EQ(front->blendMode(), platform::display::BlendMode::Normal);
  EXPECT_EQ(front->tiles->blendMode(), platform::display::BlendMode::Normal);
  call("setBlendModeForLayer", {Dynamic(sky), Dynamic(add)});
  EXPECT_EQ(sky->blendMode(), add);
}

TEST_F(LayerCallsTest, TheStandardLayersAndTheTileLayers) {
  // The results are layer ids, not positions. The sky lies furthest back but is not counted, so
  // the bottom layer is back, with id 1.
  EXPECT_EQ(call("getTopLayer").toInt(), 0);
  EXPECT_EQ(call("getBottomLayer").toInt(), 1);
  EXPECT_EQ(Script::getTileLayerAt(front), front->tiles);
  EXPECT_EQ(Script::getTileLayerAt(sky), nullptr);
  EXPECT_EQ(Script::getTileLayerAt(nullptr), nullptr);

  // A tile layer added in front of the others is the new top layer, as wide
  // as whole tiles fit in the scene.
  call("addTileLayer", {Dynamic("added"), Dynamic(3)});
  auto* added = engine->layersByName->get("added").as<ms::Layer>();
  ASSERT_TRUE(added);
  EXPECT_EQ(added->ID, 3);
  // 1000 / 32 = 31.25 gives 31 whole columns, which leaves the last 8 units of the scene without
  // tiles.
  EXPECT_EQ(added->tiles->numCols, 31);
  EXPECT_EQ(added->tiles->numRows, 20);
  EXPECT_EQ(Script::getTopLayer(), 3);
  // An order beyond the stack is its front, one below 0 its back.
  Script::addTileLayer("far", 99);
  // Ids run on as 3, 4, 5 whatever order is asked for: neither 99 nor -5 becomes an id.
  EXPECT_EQ(Script::getTopLayer(), 4);
  Script::addTileLayer("behind", -5);
  EXPECT_EQ(Script::getBottomLayer(), 5);
}

TEST_F(LayerCallsTest, ColourBackgroundsAreNothingFlatOrAGradient) {
  // The shapes are read anew on each use, since every call to setColorBackground changes what is
  // drawn.
  auto pieces = [&] { return engine->colorLayer->graphics().tessellate(1); };
  // A first colour of -2 means no background, even when a second colour is given.
  call("setColorBackground", {Dynamic(-2), Dynamic(0x0000FF)});
  EXPECT_TRUE(engine->colorLayer->graphics().empty());
  // With the second colour left out the fill is flat, so the piece carries the colour itself and
  // no texture.
  call("setColorBackground", {Dynamic(0xFF0000)});
  ASSERT_FALSE(pieces().empty());
  EXPECT_EQ(pieces()[0].texture, nullptr);
  EXPECT_EQ(pieces()[0].color, 0xFF0000u);
  Script::setColorBackground(0xFF0000, 0x00FF00);
  ASSERT_FALSE(pieces().empty());
  EXPECT_NE(pieces()[0].texture, nullptr) << "a gradient samples its ramp";
  Script::setColorBackground(-2, -2);
  EXPECT_TRUE(engine->colorLayer->graphics().empty());
}

TEST_F(LayerCallsTest, ScrollingAndParallaxByLayerKind) {
  call("setScrollFactorForLayer", {Dynamic(front), Dynamic(0.5), Dynamic(0)});
  EXPECT_DOUBLE_EQ(front->scrollFactorX, 0.5);
  EXPECT_DOUBLE_EQ(front->scrollFactorY, 0);
  Script::setScrollFactorForLayer(sky, 0.25, 0.75);
  EXPECT_DOUBLE_EQ(sky->scrollFactorX, 0.25);
  // These calls have nothing to compare: the test asks only that a null layer and a null image are
  // put up with.
  Script::setScrollFactorForLayer(nullptr, 3, 3);
  Script::changeBackgroundImage(sky, nullptr);
  Script::changeBackground(front, "nothing by this name");
  EXPECT_EQ(count("Resource with name nothing by this name doesn't exist."), 1);
}

TEST_F(LayerCallsTest, WhatACellHolds) {
  auto tileset = core::make<ms::Tileset>(7, -1, "rock", 1, 1, 32, 32, true, std::vector<core::Ref<ms::Tile>>());
  auto tile = core::make<ms::Tile>(3, 1, "spikes", 0, std::vector<int32_t>{}, nullptr, nullptr, tileset.get());
  // The row comes first, then the column, so the tile is at row 2, column 1.
  back->tiles->setTileAt(2, 1, tile);
  EXPECT_EQ(Script::getTileAt(2, 1, back), tile);
  EXPECT_TRUE(call("tileExistsAt", {Dynamic(2), Dynamic(1), Dynamic(back)}).toBool());
  EXPECT_EQ(Script::getTileIDAt(2, 1, back), 3);
  EXPECT_EQ(Script::getTileColIDAt(2, 1, back), 1);
  EXPECT_EQ(Script::getTileDataAt(2, 1, back), "spikes");
  EXPECT_EQ(Script::getTilesetIDAt(2, 1, back), 7);
  EXPECT_TRUE(Script::tileCollisionAt(2, 1, back));
  // Here a null layer widens the search to the interactive layers, whereas for the getters below
  // it means there is no tile.
  EXPECT_TRUE(Script::tileCollisionAt(2, 1, nullptr)) << "any interactive layer";
  EXPECT_FALSE(Script::tileCollisionAt(2, 1, front));
  // Missing tiles: empty cells, cells outside the grid, background and null layers.
  for (const auto& [row, col, layer] : std::vector<std::tuple<int, int, core::Ref<ms::layers::RegularLayer>>>{
           {0, 0, back}, {9, 9, back}, {-1, 0, back}, {2, 1, sky}, {2, 1, nullptr}}) {
    // The last two cases name the very cell that is filled in back, so it is the layer alone that
    // makes the tile missing. Missing reads as null, -1 or empty text, depending on the call.
    EXPECT_EQ(Script::getTileAt(row, col, layer), nullptr);
    EXPECT_EQ(Script::getTileIDAt(row, col, layer), -1);
    EXPECT_EQ(Script::getTileColIDAt(row, col, layer), -1);
    EXPECT_EQ(Script::getTileDataAt(row, col, layer), "");
    EXPECT_EQ(Script::getTilesetIDAt(row, col, layer), -1);
  }
}

TEST_F(LayerCallsTest, PositionsFloorIntoCells) {
  // The height now differs from the width, so the result shows which of them was used. On axis 0,
  // 95 / 32 floors to 2. On axis 1, -1 / 16 floors to -1, where cutting off the fraction would
  // give 0. With a null axis, 40 / 16 gives 2, where the width would give 1.
  scene->tileHeight = 16;
  EXPECT_EQ(call("getTilePosition", {Dynamic(0), Dynamic(95)}).toInt(), 2);
  EXPECT_EQ(call("getTilePosition", {Dynamic(1), Dynamic(-1)}).toInt(), -1);
  EXPECT_EQ(call("getTilePosition", {Dynamic(), Dynamic(40)}).toInt(), 2) << "null divides by the tile height";
  EXPECT_EQ(Script::getTilesetIDByName("nothing by this name"), -1);
}

}  // namespace
}  // namespace scripttest
