// The image calls that draw on the GPU (screenshots, resizing, blend modes)
// and the colour filters drawn by the renderer, read back within 1 per
// channel.

#include "ScriptFixture.h"
#include "platform/app/Application.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/BlendMode.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

namespace scripttest {
namespace {

using core::Dynamic;
using platform::display::BitmapData;

// True when every channel of a and b differs by at most 1.
bool near(uint32_t a, uint32_t b) {
  // Each byte is turned into an int before subtracting, because an unsigned difference below zero
  // would wrap to a huge number. 0x7F against 0x80 passes and 0x7F against 0x81 does not.
  for (int s = 0; s < 32; s += 8)
    if (std::abs(int((a >> s) & 255) - int((b >> s) & 255)) > 1) return false;
  return true;
}

class ImageDrawingTest : public ScriptTest {
 protected:
  // The stage belongs to the application and not to the test, so shapes added here would otherwise
  // still be on it in the next test. They are removed before the base class tears down.
  void TearDown() override {
    application().stage().removeChildren();
    ScriptTest::TearDown();
  }
};

TEST_F(ImageDrawingTest, AScreenshotIsTheStageOverOpaqueWhite) {
  platform::display::Stage& stage = application().stage();
  Engine::stage = core::Ref<platform::display::Stage>(&stage);
  auto box = core::make<platform::display::Shape>();
  box->graphics().beginFill(0xFF0000);
  box->graphics().drawRect(10, 10, 20, 20);
  box->graphics().endFill();
  stage.addChild(box);
  auto shot = Script::captureScreenshot();
  ASSERT_EQ(shot->width(), stage.stageWidth());
  ASSERT_EQ(shot->height(), stage.stageHeight());
  // The box covers 10 to 29 in both directions, so (15, 15) is well inside it and (40, 40)
  // outside. Both points keep away from the edges, where blending could change the colour.
  EXPECT_TRUE(near(shot->getPixel32(15, 15), 0xFFFF0000)) << std::hex << shot->getPixel32(15, 15);
  EXPECT_TRUE(near(shot->getPixel32(40, 40), 0xFFFFFFFF)) << std::hex << shot->getPixel32(40, 40);
}

TEST_F(ImageDrawingTest, ResizingAndBlendModesDraw) {
  auto src = BitmapData::create(2, 1, true, 0xFFFF0000);
  src->setPixel32(1, 0, 0xFF0000FF);
  auto big = Script::resizeImage(src, 2, 3, false);
  ASSERT_EQ(big->width(), 4);
  ASSERT_EQ(big->height(), 3);
  // Each source pixel becomes two columns wide and three rows high. The two samples lie on either
  // side of the border between columns 1 and 2, so mixing of red and blue there would show.
  EXPECT_TRUE(near(big->getPixel32(1, 2), 0xFFFF0000));
  EXPECT_TRUE(near(big->getPixel32(2, 0), 0xFF0000FF));
  EXPECT_EQ(Script::resizeImage(src, 0.5, 1, true)->width(), 1);

  auto dest = BitmapData::create(2, 2, true, 0xFFC8C8C8);
  auto ink = BitmapData::create(1, 1, true, 0xFF80FF00);
  // Multiply works per channel on 200 (0xC8): 200 * 128 / 255 is about 100 (0x64), 200 * 255 / 255
  // stays 200 and 200 * 0 gives 0. The ink is one pixel, so (0, 0) must keep its grey.
  Script::drawImageOnImage(ink, dest, 1, 0, Dynamic(platform::display::BlendMode::Multiply));
  EXPECT_TRUE(near(dest->getPixel32(1, 0), 0xFF64C800)) << std::hex << dest->getPixel32(1, 0);
  EXPECT_TRUE(near(dest->getPixel32(0, 0), 0xFFC8C8C8));
  auto half = BitmapData::create(1, 1, true, 0x80FFFFFF);
  Script::drawImageOnImage(half, dest, 0, 1, Dynamic());  // no mode: normal blending
  // White at alpha 128 over 200 gives 200 + 55 * 128 / 255, about 228 (0xE4).
  EXPECT_TRUE(near(dest->getPixel32(0, 1), 0xFFE4E4E4)) << std::hex << dest->getPixel32(0, 1);
}

TEST_F(ImageDrawingTest, TheRendererDrawsTheFiltersAsTheCpuApplies) {
  // The inputs and results match those of the pixel test for filterImage, so a difference between
  // the two ways of filtering fails here. A filter whose matrix changes needs new values in both
  // tables.
  struct Case {
    Script::Filter filter;
    uint32_t in, out;
  } cases[] = {
      {Script::createNegativeFilter(), 0xFF0A141E, 0xFFF5EBE1},
      {Script::createSepiaFilter(), 0xFF000000, 0xFF1E1400},
      {Script::createSaturationFilter(0), 0xFFFF0000, 0xFF363636},
      {Script::createBrightnessFilter(50), 0xFF646464, 0xFFE3E3E3},
      {Script::createBrightnessFilter(50), 0xFFC8C8C8, 0xFFFFFFFF},
      {Script::createGrayscaleFilter(), 0xFF808080, 0xFFC0C0C0},
      {Script::createHueFilter(0), 0xFF336699, 0xFF336699},
  };
  const int n = static_cast<int>(std::size(cases));
  auto row = core::make<platform::display::Sprite>();
  for (int i = 0; i < n; ++i) {
    auto bitmap = core::make<platform::display::Bitmap>(BitmapData::create(2, 2, true, cases[i].in));
    bitmap->setX(2 * i);
    // The filter is set on the bitmap and its pixels stay as they are; the colours change when the
    // sprite is drawn.
    bitmap->setFilters({cases[i].filter});
    row->addChild(bitmap);
  }
  auto out = BitmapData::create(2 * n, 2, true, 0);
  out->draw(*row);  // one draw, one read-back
  // Bitmap i fills columns 2 * i and 2 * i + 1, and the sample is its lower right pixel. For i = 3
  // that is (7, 1).
  for (int i = 0; i < n; ++i)
    EXPECT_TRUE(near(out->getPixel32(2 * i + 1, 1), cases[i].out)) << i << ": " << std::hex << out->getPixel32(2 * i + 1, 1);
}

}  // namespace
}  // namespace scripttest
