// A test scene for looking at the renderer as a person would: it renders the
// scene through the frame loop, captures the frame and checks what a person
// would see first (a frame that is not blank, and a few pixels of what it
// draws). With PLATFORM_SCREENSHOT=<file.png> set (for instance under Xvfb
// with SDL_VIDEODRIVER=x11) it also writes the captured frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <numbers>

#include "PlatformTestEnvironment.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BlendMode.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Tilemap.h"
#include "platform/io/Files.h"
#include "platform/text/StaticText.h"

namespace platform::test {
namespace {

using core::make;

// Whether each channel of the pixel lies within 2 of the colour's.
::testing::AssertionResult near(uint32_t pixel, uint32_t rgb) {
  for (int shift : {16, 8, 0}) {
    const int a = static_cast<int>((pixel >> shift) & 0xFF), b = static_cast<int>((rgb >> shift) & 0xFF);
    if (std::abs(a - b) > 2) {
      char text[48];
      std::snprintf(text, sizeof text, "pixel %06X, expected %06X", pixel & 0xFFFFFFu, rgb);
      return ::testing::AssertionFailure() << text;
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(Screenshot, TestScene) {
  stage().setColor(0x101820);
  auto root = make<display::Sprite>();
  // A vertical sky gradient.
  auto sky = make<display::Shape>();
  geom::Matrix gm;
  gm.createGradientBox(960, 400, std::numbers::pi / 2, 0, 0);
  sky->graphics().beginGradientFill(display::GradientType::Linear, {0x203080, 0xF0A040}, {1, 1}, {0, 255}, gm);
  sky->graphics().drawRect(0, 0, 960, 400);
  sky->graphics().endFill();
  root->addChild(sky);
  // Ground tiles: a checker tile sheet in a tile map.
  auto sheet = display::BitmapData::create(32, 16, true, 0xFF806040);
  sheet->fillRect({16, 0, 16, 16}, 0xFF605030);
  sheet->fillRect({0, 0, 16, 2}, 0xFF40A040);
  auto ts = make<display::Tileset>(sheet);
  ts->addRect({0, 0, 16, 16});
  ts->addRect({16, 0, 16, 16});
  auto ground = make<display::Tilemap>(960, 200, ts, false);
  for (int y = 0; y < 13; ++y)
    for (int x = 0; x < 60; ++x) ground->addTile({(x + y) % 2, double(x * 16), double(y * 16)});
  ground->setY(400);
  root->addChild(ground);
  // A sun with a stroke, a star (even-odd), a rotated box, translucent circles.
  auto shapes = make<display::Shape>();
  auto& g = shapes->graphics();
  g.lineStyle(3, 0xFFFFFF);
  g.beginFill(0xFFE060);
  g.drawCircle(800, 120, 50);
  g.endFill();
  g.lineStyle();
  g.beginFill(0xFFFFFF, 0.9);
  for (int i = 0; i <= 5; ++i) {
    double a = -std::numbers::pi / 2 + i * 4 * std::numbers::pi / 5;
    double x = 150 + 60 * std::cos(a), y = 150 + 60 * std::sin(a);
    i == 0 ? g.moveTo(x, y) : g.lineTo(x, y);
  }
  g.endFill();
  g.beginFill(0xFF0000, 0.5);
  g.drawCircle(400, 250, 60);
  g.endFill();
  g.beginFill(0x0000FF, 0.5);
  g.drawCircle(450, 250, 60);
  g.endFill();
  root->addChild(shapes);
  auto box = make<display::Shape>();
  box->graphics().beginFill(0x40C0FF);
  box->graphics().drawRoundRect(-40, -25, 80, 50, 20);
  box->graphics().endFill();
  box->setX(620);
  box->setY(300);
  box->setRotation(20);
  root->addChild(box);
  // A bitmap tinted by a colour matrix, and one added on top.
  auto face = display::BitmapData::create(40, 40, true, 0xFFFFFFFF);
  face->fillRect({8, 10, 8, 8}, 0xFF000000);
  face->fillRect({24, 10, 8, 8}, 0xFF000000);
  face->fillRect({8, 28, 24, 4}, 0xFF000000);
  auto tinted = make<display::Bitmap>(face);
  tinted->setX(250);
  tinted->setY(340);
  std::array<double, 20> toGreen = {0, 0, 0, 0, 0, 0.3, 0.59, 0.11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
  tinted->setFilters({make<display::ColorMatrixFilter>(toGreen)});
  root->addChild(tinted);
  auto added = make<display::Bitmap>(face);
  added->setX(310);
  added->setY(340);
  added->setBlendMode(display::BlendMode::Add);
  root->addChild(added);
  auto label = make<text::StaticText>("PLATFORM TEST SCENE  960 x 600", 0xFFFFFF, 0x80000000);
  label->setX(10);
  label->setY(10);
  label->setScaleX(2);
  label->setScaleY(2);
  root->addChild(label);
  stage().addChild(root);
  application().setCaptureFrames(true);
  for (int i = 0; i < 3; ++i) application().step(16);
  application().setCaptureFrames(false);
  auto frame = application().lastFrame();
  ASSERT_TRUE(frame);
  ASSERT_EQ(frame->width(), 960);
  ASSERT_EQ(frame->height(), 600);
  // Not blank: the scene's many colours, not one cleared surface.
  std::set<uint32_t> colours;
  for (int y = 0; y < 600; y += 7)
    for (int x = 0; x < 960; x += 7) colours.insert(frame->getPixel32(x, y) & 0xFFFFFF);
  EXPECT_GT(colours.size(), 50u);
  EXPECT_TRUE(near(frame->getPixel32(800, 120), 0xFFE060)) << "the sun's middle";
  EXPECT_TRUE(near(frame->getPixel32(800, 170), 0xFFFFFF)) << "the sun's stroke, below it";
  EXPECT_TRUE(near(frame->getPixel32(8, 401), 0x40A040)) << "grass on the first ground tile";
  EXPECT_TRUE(near(frame->getPixel32(8, 410), 0x806040)) << "the first ground tile";
  EXPECT_TRUE(near(frame->getPixel32(24, 410), 0x605030)) << "the second ground tile";
  EXPECT_TRUE(near(frame->getPixel32(620, 300), 0x40C0FF)) << "the rotated box's middle";
  if (const char* out = std::getenv("PLATFORM_SCREENSHOT")) {
    EXPECT_TRUE(io::writeFile(out, frame->encodePng(frame->rect())));
  }
  if (const char* hold = std::getenv("PLATFORM_SCREENSHOT_HOLD_MS")) {
    // Keep the window shown for an outside screen grab.
    for (int t = 0; t < std::atoi(hold); t += 16) {
      application().step(16);
      SDL_Delay(16);
    }
  }
  clearStage();
}

}  // namespace
}  // namespace platform::test
