// Backgrounds and scene layers: images tiled for the screen, automatic
// parallax, frame animation, scrolling bitmaps and the camera cell of an
// interactive layer.

#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "engine/Config.h"
#include "models/background/ImageBackground.h"
#include "models/scene/Layer.h"
#include "models/scene/ScrollingBitmap.h"
#include "models/scene/TileLayer.h"
#include "models/scene/layers/BackgroundLayer.h"

namespace scenetest {
namespace {

using com::tessary::Config;
using com::tessary::models::background::ImageBackground;
using com::tessary::models::scene::Layer;
using com::tessary::models::scene::ScrollingBitmap;
using com::tessary::models::scene::TileLayer;
using com::tessary::models::scene::layers::BackgroundLayer;
using platform::display::BitmapData;

// Drives the background and layer classes directly, without a running game loop, and compares the
// positions, sizes and flags they end up with. The packaged tests first write records and images
// to disk and create the model, after which load() on a layer can find its picture by resource
// number. Movement comes from updatePosition or update, which take the camera position and the
// elapsed milliseconds, so each expected number follows from the calls just above it. Screen size,
// scene size and pixel snap are statics, which a test sets before the call that reads them.
uint32_t red(int, int) {
  return 0xFFFF0000u;
}

class BackgroundTest : public SceneTest {
 protected:
  void TearDown() override {
    // The flag is static, so a test that switched it on would otherwise change the positions
    // expected by the tests after it.
    Config::pixelsnap = false;
    SceneTest::TearDown();
  }
  // Background 300 (one still frame of 1920 × 100) and 301 (two frames,
  // [100, 200] ms), both loaded for every scene.
  void writeBackgrounds() {
    // The atlas names its members by number, so 300 and 301 here must match the records and the
    // image file names below. The model is created last, once everything it reads has been
    // written.
    set.atlases = {{1, "Backgrounds", true, {300, 301}}};
    set.resources = {backgroundRecord(300, 1, {}, false), backgroundRecord(301, 1, {100, 200}, false)};
    set.writeFile("assets/graphics/1x/background-300-0.png", png(1920, 100, red));
    set.writeFile("assets/graphics/1x/background-301-0.png", png(40, 40, red));
    set.writeFile("assets/graphics/1x/background-301-1.png", png(40, 40, red));
    set.write();
    com::tessary::models::GameModel::get();
  }
  static core::Ref<BackgroundLayer> layerOf(int32_t resource) {
    // Both scroll factors start at 0, so any other factor seen after load() was worked out by the
    // layer itself.
    return core::make<BackgroundLayer>(3, "bg", 0, 0, 0, 1, 10, resource, false);
  }
};

TEST_F(BackgroundTest, ARepeatingImageIsTiledOnceForTheScreen) {
  auto bg = core::make<ImageBackground>(1, -1, "", std::vector<int32_t>{}, 0, 0, true);
  bg->img = BitmapData::create(480, 270, true, 0xFF00FF00u);
  // Three tiles are expected each way: 3 × 480 = 1440 and 3 × 270 = 810. Two columns would cover
  // the 960 pixels exactly, yet a third is still added.
  bg->drawRepeated(nullptr, 960, 600);
  ASSERT_TRUE(bg->repeated);
  EXPECT_EQ(bg->img->width(), 1440);
  EXPECT_EQ(bg->img->height(), 810);
  EXPECT_EQ(bg->img->getPixel32(1439, 809), 0xFF00FF00u);
  // An image as large as the screen is kept as it is.
  auto large = BitmapData::create(1000, 700, true, 0);
  bg->img = large;
  bg->repeated = false;
  bg->drawRepeated(nullptr, 960, 600);
  EXPECT_EQ(bg->img.get(), large.get());
  EXPECT_TRUE(bg->repeated);
}

TEST_F(BackgroundTest, AStillImageTakesTheParallaxThatMeetsTheScenesEdge) {
  writeBackgrounds();
  // For a screen 960 wide the factor is (1920 − 960) / (2880 − 960) = 0.5. With the camera at its
  // far end, 1920, the layer stands at −960 and the image's right edge meets the screen's.
  Engine::sceneWidth = 2880;
  auto layer = layerOf(300);
  layer->load();
  ASSERT_EQ(layer->bgChild.get(), layer->bitmap.get());
  EXPECT_EQ(layer->scrollFactorX, 0.5);
  EXPECT_EQ(layer->scrollFactorY, 0);
  layer->updatePosition(1920, 0, 10);
  EXPECT_EQ(layer->x(), -960);
  // An image as wide as the screen stays fixed.
  Engine::screenWidth = 1920;
  // A second layer is needed because the factor is settled in load(). Here the image has 1920 −
  // 1920 = 0 pixels to spare.
  auto fixed = layerOf(300);
  fixed->load();
  EXPECT_EQ(fixed->scrollFactorX, 0);
}

TEST_F(BackgroundTest, FramesLastTheirDurationsInSteps) {
  writeBackgrounds();
  auto layer = layerOf(301);
  layer->load();
  ASSERT_TRUE(layer->isAnimated);
  std::vector<int> lengths;
  int steps = 0;
  // Counts the 10 ms steps between frame changes: 100 ms gives 10 steps, 200 ms gives 20, and the
  // third length shows the animation starting over with its first frame.
  for (int last = layer->currIndex; lengths.size() < 3;) {
    layer->updatePosition(0, 0, 10);
    ++steps;
    if (layer->currIndex != last) {
      lengths.push_back(steps);
      steps = 0;
      last = layer->currIndex;
    }
  }
  EXPECT_EQ(lengths, (std::vector<int>{10, 20, 10}));
}

TEST_F(BackgroundTest, AMissingBackgroundLeavesTheLayerEmpty) {
  writeBackgrounds();
  auto layer = layerOf(999);
  layer->load();
  EXPECT_FALSE(layer->bgChild);
  EXPECT_EQ(count("Warning: Could not load a background. Ignoring..."), 1);
}

TEST_F(BackgroundTest, AScrollingBitmapWrapsPastItsWidth) {
  auto image = BitmapData::create(100, 10, true, 0);
  // A speed of 20 moves the image 2 pixels per 10 ms step. Step 50 reaches 100, which equals the
  // width and is kept; step 51 would pass it and goes back to 0, not to 2.
  ScrollingBitmap bitmap(image, 20, 0);
  std::vector<double> at;
  for (int step = 1; step <= 51; ++step) {
    bitmap.update(0, 0, 10);
    if (step == 1 || step == 50 || step == 51) at.push_back(bitmap.image1().x());
  }
  EXPECT_EQ(at, (std::vector<double>{2, 100, 0}));
  EXPECT_EQ(bitmap.images[2]->x(), 100);  // the right neighbour follows
  // Parallax follows the camera; an origin far left wraps into one width.
  ScrollingBitmap parallax(BitmapData::create(200, 10, true, 0), 0, 0, 0.5, 0);
  // 301 × 0.5 is 150.5, and the position is expected in whole pixels, −150.
  parallax.update(301, 0, 10);
  EXPECT_EQ(parallax.image1().x(), -150);
  // 500 × 0.5 gives −250, and adding one width of 200 brings it to −50.
  parallax.update(500, 0, 10);
  EXPECT_EQ(parallax.image1().x(), -50);
}

TEST_F(BackgroundTest, WithPixelSnapALayerMovesInWholePixelsAndCountsCells) {
  currentScene(960, 600, 32, 32);
  Config::pixelsnap = true;
  Layer layer(1, "l", 0, 0.5, 0.5, 1, 10, nullptr);
  // 10.5 × 0.5 = 5.25 scrolled pixels snap to −5, while the overlay takes the camera's own 10.5,
  // rounded to 11. cameraOldX holds a cell, not a pixel: 5.25 lies in cell 0 of 32 pixels.
  layer.updatePosition(10.5, 0, 10);
  EXPECT_EQ(layer.x(), -5);
  EXPECT_EQ(layer.overlay->x(), 11);
  EXPECT_EQ(layer.cameraOldX, 0);
  EXPECT_TRUE(layer.cameraMoved);  // true from construction
  layer.cameraMoved = false;
  layer.updatePosition(60, 0, 10);  // 30 scrolled pixels: still cell 0
  EXPECT_FALSE(layer.cameraMoved);
  layer.updatePosition(64, 0, 10);  // cell 1
  EXPECT_TRUE(layer.cameraMoved);
  // Without pixel snap any camera move counts.
  Config::pixelsnap = false;
  layer.cameraMoved = false;
  layer.updatePosition(64.5, 0, 10);
  EXPECT_TRUE(layer.cameraMoved);
  EXPECT_EQ(layer.x(), -32.25);
}

TEST_F(BackgroundTest, ALayerKeepsItsChildrenAndItsOpacityInRange) {
  auto tiles = core::make<TileLayer>(1, nullptr, 2, 2);
  // The tile layer lies lowest and takes the blend mode 9. Opacity 1.5 is cut to 1 in alpha.
  Layer withTiles(1, "l", 0, 1, 1, 1.5, 9, tiles);
  ASSERT_EQ(withTiles.numChildren(), 3);
  EXPECT_EQ(withTiles.getChildAt(0).get(), tiles.get());
  EXPECT_EQ(tiles->blendMode(), 9);
  EXPECT_EQ(withTiles.alpha(), 1);
  EXPECT_EQ(withTiles.opacity, 0);
  // Without tiles there are two children, so the actor container moves down to index 0.
  Layer hud(-1, "__hud__", -1, 0, 0, -0.2, 10, nullptr);
  ASSERT_EQ(hud.numChildren(), 2);
  EXPECT_EQ(hud.getChildAt(0).get(), hud.actorContainer.get());
  EXPECT_EQ(hud.alpha(), 0);
  hud.overlay->graphics().drawRect(0, 0, 4, 4);
  hud.actorContainer->addChild(core::make<platform::display::Sprite>());
  hud.clear();
  EXPECT_TRUE(hud.overlay->graphics().empty());
  EXPECT_EQ(hud.actorContainer->numChildren(), 0);
}

}  // namespace
}  // namespace scenetest
