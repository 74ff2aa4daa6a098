// The nine transition kinds driven directly (start, logic steps, draw,
// cleanup) over a scene of coloured bands, checked on the rendered frame.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "EffectsFixture.h"
#include "core/Class.h"
#include "core/Reflect.h"
#include "GraphicsTestEnvironment.h"
#include "engine/TraceCapture.h"
#include "graphics/transitions/BlindsTransition.h"
#include "graphics/transitions/BubblesTransition.h"
#include "graphics/transitions/CircleTransition.h"
#include "graphics/transitions/CrossfadeTransition.h"
#include "graphics/transitions/FadeInTransition.h"
#include "graphics/transitions/FadeOutTransition.h"
#include "graphics/transitions/PixelizeTransition.h"
#include "graphics/transitions/RectangleTransition.h"
#include "graphics/transitions/SlideTransition.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BlendMode.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Tilemap.h"
#include "platform/sys/Random.h"
#include "utils/motion/TweenFloat.h"
#include "utils/motion/TweenManager.h"

namespace effects_test {
namespace {

namespace tr = com::tessary::graphics::transitions;
using core::Dynamic;
using core::make;
using engine_test::TraceCapture;
using graphics_test::hex;

const std::vector<uint32_t> kOld = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00,
                                    0xFF00FF, 0x00FFFF, 0x808080, 0xFFFFFF};
const std::vector<uint32_t> kNew = {0x400000, 0x004000, 0x000040, 0x404000,
                                    0x400040, 0x004040, 0x202020, 0x606060};
constexpr uint32_t kField = 0xFF0000FFu;  // opaque blue

#define EXPECT_PIXEL(img, x, y, want) \
  EXPECT_EQ(hex((img)->getPixel32((x), (y))), hex(want)) << "at (" << (x) << ", " << (y) << ")"

TEST_F(EffectsTest, LeftSlideKeepsBothPicturesEdgeToEdge) {
  verticalBands(kOld);
  auto slide = make<tr::SlideTransition>(engine->master, engine->colorLayer, 1.0, Dynamic("left"));
  slide->start();
  verticalBands(kNew);  // the scene changes after the entering slide started
  steps(*slide, 50);
  slide->draw(nullptr);
  auto half = render();
  // The new picture shifted left by 480, the old one right by 480.
  for (int x = 5; x < kW; x += 10) {
    uint32_t want = x < 480 ? bandAt(kNew, x + 480, kW) : bandAt(kOld, x - 480, kW);
    EXPECT_PIXEL(half, x, 300, want);
  }
  steps(*slide, 50);
  EXPECT_TRUE(slide->isComplete());
  slide->draw(nullptr);
  auto end = render();
  for (int x = 5; x < kW; x += 10) EXPECT_PIXEL(end, x, 300, bandAt(kNew, x, kW));
  EXPECT_EQ(slide->oldSceneMatrix.tx, kW);
  slide->cleanup();
  EXPECT_FALSE(slide->sceneSpr);
  EXPECT_EQ(engine->transitionLayer->numChildren(), 0);
}

// By name the slide's pictures are the scene as drawn and the composed
// frame, screen-sized, made once a run and painted with the frames drawn.
TEST_F(EffectsTest, ASlidesPicturesByNameAreTheSceneAndTheComposedFrame) {
  namespace pd = platform::display;
  verticalBands(kOld);
  auto slide = make<tr::SlideTransition>(engine->master, engine->colorLayer, 1.0, Dynamic("left"));
  EXPECT_TRUE(core::getField(*slide, "newBitmap").isNull());
  slide->start();
  verticalBands(kNew);
  steps(*slide, 50);
  slide->draw(nullptr);
  auto* scene = core::getField(*slide, "newBitmap").as<pd::BitmapData>();
  auto* composed = core::getField(*slide, "drawBitmap").as<pd::BitmapData>();
  ASSERT_TRUE(scene && composed);
  EXPECT_EQ(scene->width(), kW);
  EXPECT_EQ(composed->height(), kH);
  for (int x = 5; x < kW; x += 10) {
    EXPECT_TRUE(graphics_test::near(scene->getPixel32(x, 300), bandAt(kNew, x, kW))) << x;
    const uint32_t want = x < 480 ? bandAt(kNew, x + 480, kW) : bandAt(kOld, x - 480, kW);
    EXPECT_TRUE(graphics_test::near(composed->getPixel32(x, 300), want))
        << x << " " << hex(composed->getPixel32(x, 300));
  }
  // Frames drawn later show at the next read, in the same images.
  steps(*slide, 50);
  slide->draw(nullptr);
  EXPECT_EQ(core::getField(*slide, "drawBitmap").as<pd::BitmapData>(), composed);
  for (int x = 5; x < kW; x += 10)
    EXPECT_TRUE(graphics_test::near(composed->getPixel32(x, 300), bandAt(kNew, x, kW))) << x;
  slide->cleanup();
  EXPECT_EQ(core::getField(*slide, "newBitmap").as<pd::BitmapData>(), scene);
}

TEST_F(EffectsTest, UpSlideBringsTheNewSceneDownFromAbove) {
  horizontalBands(kOld);
  auto slide = make<tr::SlideTransition>(engine->master, engine->colorLayer, 1.0, Dynamic("up"));
  slide->start();
  // Until the first draw the old picture covers the screen.
  horizontalBands(kNew);
  auto before = render();
  EXPECT_PIXEL(before, 480, 5, bandAt(kOld, 5, kH));
  steps(*slide, 50);
  slide->draw(nullptr);
  auto half = render();
  for (int y = 5; y < kH; y += 10) {
    uint32_t want = y < 300 ? bandAt(kNew, y + 300, kH) : bandAt(kOld, y - 300, kH);
    EXPECT_PIXEL(half, 480, y, want);
  }
}

TEST_F(EffectsTest, SlideRunAgainStartsWhereItEnded) {
  verticalBands(kOld);
  auto slide = make<tr::SlideTransition>(engine->master, engine->colorLayer, 0.1, Dynamic("right"));
  slide->start();
  steps(*slide, 10);
  ASSERT_TRUE(slide->isComplete());
  EXPECT_EQ(slide->newSceneMatrix.tx, 0);
  EXPECT_EQ(slide->oldSceneMatrix.tx, -kW);
  slide->reset();
  slide->start();
  steps(*slide, 5);
  EXPECT_EQ(slide->newSceneMatrix.tx, 0);
  EXPECT_EQ(slide->oldSceneMatrix.tx, -kW);
  // After cleanup the slide no longer holds the scene; run again it draws
  // what it still has instead of failing.
  slide->cleanup();
  slide->reset();
  slide->start();
  slide->draw(nullptr);
  EXPECT_FALSE(slide->sceneSpr);
}

// Whether the slide tells the engine it covers the screen: only between its
// start and its cleanup, and only while its two pictures leave no gap.
TEST_F(EffectsTest, ASlideCoversTheScreenOnlyWhileItsPicturesLeaveNoGap) {
  verticalBands(kOld);
  auto slide = make<tr::SlideTransition>(engine->master, engine->colorLayer, 1.0, Dynamic("left"));
  EXPECT_FALSE(slide->coversScreen());
  slide->start();
  EXPECT_TRUE(slide->coversScreen());  // the old picture on the screen
  steps(*slide, 50);
  slide->draw(nullptr);
  EXPECT_TRUE(slide->coversScreen());  // edge to edge at 480
  struct Case {
    double dx, dy;  // the old picture moved by
    bool covers;
  };
  for (Case c : {Case{10, 0, false}, Case{-10, 0, true}, Case{0, 1, false}}) {
    slide->rect->setX(480 + c.dx);
    slide->rect->setY(c.dy);
    EXPECT_EQ(slide->coversScreen(), c.covers) << c.dx << ", " << c.dy;
  }
  slide->draw(nullptr);
  EXPECT_TRUE(slide->coversScreen());
  slide->cleanup();
  EXPECT_FALSE(slide->coversScreen());
}

TEST_F(EffectsTest, FadesRunTheirCoverAlphaOverTheDuration) {
  verticalBands(kOld);
  auto out = make<tr::FadeOutTransition>(0.5, static_cast<int32_t>(0x00ff0000));
  out->start();
  ASSERT_TRUE(out->rect);
  EXPECT_EQ(out->rect->alpha(), 0);
  steps(*out, 25);
  EXPECT_DOUBLE_EQ(out->rect->alpha(), 0.5);
  EXPECT_FALSE(out->isComplete());
  steps(*out, 25);
  EXPECT_DOUBLE_EQ(out->rect->alpha(), 1);
  EXPECT_TRUE(out->isComplete());
  EXPECT_TRUE(out->isActive());
  // The alpha byte of the colour has no effect: every pixel is opaque red.
  auto covered = render();
  int wrong = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) wrong += covered->getPixel32(x, y) != 0xFFFF0000u;
  EXPECT_EQ(wrong, 0);
  platform::geom::Rectangle bounds = out->rect->graphics().bounds(false);
  EXPECT_EQ(bounds, (platform::geom::Rectangle{0, 0, kW + 4, kH + 4}));
  out->cleanup();
  EXPECT_FALSE(out->rect);

  auto in = make<tr::FadeInTransition>(0.5);
  in->start();
  EXPECT_EQ(in->rect->alpha(), 1);
  EXPECT_EQ(hex(render()->getPixel32(10, 10)), hex(0xFF000000u));  // black by default
  steps(*in, 25);
  EXPECT_DOUBLE_EQ(in->rect->alpha(), 0.5);
  steps(*in, 25);
  EXPECT_DOUBLE_EQ(in->rect->alpha(), 0);
  EXPECT_TRUE(in->isComplete());
  EXPECT_PIXEL(render(), 10, 10, bandAt(kOld, 10, kW));
}

TEST_F(EffectsTest, CrossfadeFadesThePictureItTookOverTheNewScene) {
  verticalBands(kOld);
  auto fade = make<tr::CrossfadeTransition>(core::Ref<platform::display::Sprite>(root.get()), 1.0);
  fade->start();
  verticalBands(kNew);
  fade->draw(nullptr);
  EXPECT_PIXEL(render(), 5, 300, bandAt(kOld, 5, kW));
  steps(*fade, 50);
  EXPECT_DOUBLE_EQ(fade->rect->alpha(), 0.5);
  steps(*fade, 50);
  EXPECT_TRUE(fade->isComplete());
  EXPECT_PIXEL(render(), 5, 300, bandAt(kNew, 5, kW));
  fade->cleanup();
  EXPECT_FALSE(fade->oldImg);
  EXPECT_FALSE(fade->bitmap);
  EXPECT_EQ(engine->transitionLayer->numChildren(), 0);
}

TEST_F(EffectsTest, RectangleInOpensACentredWindow) {
  verticalBands(kOld);
  auto rect = make<tr::RectangleTransition>(Dynamic(tr::Transition::IN), 1.0, static_cast<int32_t>(kField));
  rect->start();
  // Covered by the colour before the first draw.
  EXPECT_PIXEL(render(), 480, 300, kField);
  steps(*rect, 50);
  rect->draw(nullptr);
  auto img = render();
  // The window (240, 150, 480, 300) shows the scene beneath it.
  struct Probe {
    int x, y;
    bool inside;
  };
  for (Probe p :
       {Probe{240, 150, true}, Probe{719, 449, true}, Probe{480, 300, true}, Probe{239, 300, false},
        Probe{720, 300, false}, Probe{480, 149, false}, Probe{480, 450, false}, Probe{0, 0, false}}) {
    EXPECT_PIXEL(img, p.x, p.y, p.inside ? bandAt(kOld, p.x, kW) : kField);
  }
  EXPECT_EQ(rect->endWidth, kW);
  EXPECT_EQ(rect->endHeight, kH);
}

TEST_F(EffectsTest, CircleInGrowsFromTheCentreToHalfTheDiagonal) {
  verticalBands(kOld);
  auto circle = make<tr::CircleTransition>(Dynamic(tr::Transition::IN), 1.0, static_cast<int32_t>(kField));
  EXPECT_EQ(circle->beginRadius, 0);
  EXPECT_EQ(circle->endRadius, 567);
  circle->start();
  circle->draw(nullptr);
  EXPECT_PIXEL(render(), 480, 300, kField);  // radius 0: nothing of the scene
  steps(*circle, 50);
  circle->draw(nullptr);
  auto half = render();  // radius 283.5 around (480, 300)
  EXPECT_PIXEL(half, 480 + 275, 300, bandAt(kOld, 480 + 275, kW));
  EXPECT_PIXEL(half, 480 + 292, 300, kField);
  EXPECT_PIXEL(half, 480, 300 - 275, bandAt(kOld, 480, kW));
  EXPECT_PIXEL(half, 480, 300 - 292, kField);
  steps(*circle, 50);
  circle->draw(nullptr);
  auto end = render();
  for (auto [x, y] : {std::pair{0, 0}, std::pair{kW - 1, 0}, std::pair{0, kH - 1}, std::pair{kW - 1, kH - 1}})
    EXPECT_PIXEL(end, x, y, bandAt(kOld, x, kW));
}

TEST_F(EffectsTest, BubblesCoverTheirCellsFromSeededCentres) {
  verticalBands(kOld);
  platform::sys::seedRandom(7);
  auto bubbles =
      make<tr::BubblesTransition>(Dynamic(tr::Transition::OUT), 1.0, 50, static_cast<int32_t>(kField));
  bubbles->start();
  // 5 rows by 8 columns of 120-unit cells, no overhang.
  ASSERT_EQ(bubbles->bubblePositions->size(), 40u);
  EXPECT_EQ(bubbles->endRadius, 170);
  // Each centre lies in its own cell, at whole offsets taken from the shared
  // random source, x then y, cell by cell in reading order.
  platform::sys::seedRandom(7);
  for (size_t i = 0; i < 40; ++i) {
    const double cellX = static_cast<double>(i % 8) * 120, cellY = static_cast<double>(i / 8) * 120;
    const double u = platform::sys::random(), v = platform::sys::random();
    const auto& centre = *(*bubbles->bubblePositions)[i].as<com::tessary::utils::PointObject>();
    EXPECT_EQ(centre.x - cellX, std::floor(u * 121)) << i;
    EXPECT_EQ(centre.y - cellY, std::floor(v * 121)) << i;
  }
  steps(*bubbles, 100);
  EXPECT_TRUE(bubbles->isComplete());
  bubbles->draw(nullptr);
  auto img = render();
  int uncovered = 0;
  for (int y = 0; y < kH; y += 3)
    for (int x = 0; x < kW; x += 3) uncovered += img->getPixel32(x, y) != kField;
  EXPECT_EQ(uncovered, 0);
}

TEST_F(EffectsTest, BubblesInShowTheSceneThroughTheirWindows) {
  verticalBands(kOld);
  auto bubbles =
      make<tr::BubblesTransition>(Dynamic(tr::Transition::IN), 1.0, 50, static_cast<int32_t>(kField));
  bubbles->start();
  EXPECT_PIXEL(render(), 5, 5, kField);
  const platform::geom::Point c = (*bubbles->bubblePositions)[0].as<com::tessary::utils::PointObject>()->value();
  steps(*bubbles, 10);  // radius 17
  bubbles->draw(nullptr);
  auto img = render();
  EXPECT_PIXEL(img, static_cast<int>(c.x), static_cast<int>(c.y), bandAt(kOld, static_cast<int>(c.x), kW));
  EXPECT_PIXEL(img, static_cast<int>(c.x), static_cast<int>(c.y) + 25 < kH ? static_cast<int>(c.y) + 25 : 0,
               kField);
}

TEST_F(EffectsTest, BlindsGrowAtTheSlotEndsOfTheirDirection) {
  verticalBands(kOld);
  auto out = make<tr::BlindsTransition>(Dynamic(tr::Transition::OUT), 1.0, 10, static_cast<int32_t>(kField));
  EXPECT_EQ(out->endBlindWidth, 96);
  out->start();
  steps(*out, 50);  // 48 wide
  out->draw(nullptr);
  auto img = render();
  for (int k = 0; k < 10; ++k) {
    EXPECT_PIXEL(img, 96 * k, 300, kField);
    EXPECT_PIXEL(img, 96 * k + 47, 300, kField);
    EXPECT_PIXEL(img, 96 * k + 48, 300, bandAt(kOld, 96 * k + 48, kW));
  }
  out->cleanup();

  auto in = make<tr::BlindsTransition>(Dynamic(tr::Transition::IN), 1.0, 10, static_cast<int32_t>(kField));
  EXPECT_EQ(in->beginBlindWidth, 96);
  in->start();
  EXPECT_PIXEL(render(), 5, 5, kField);
  steps(*in, 75);  // 24 wide, at 96k + 72
  in->draw(nullptr);
  img = render();
  for (int k = 0; k < 10; ++k) {
    EXPECT_PIXEL(img, 96 * k + 71, 300, bandAt(kOld, 96 * k + 71, kW));
    EXPECT_PIXEL(img, 96 * k + 72, 300, kField);
    EXPECT_PIXEL(img, 96 * k + 95, 300, kField);
  }
}

// A scene of a different colour at every pixel, so each block's sample can
// be told apart.
core::Ref<platform::display::BitmapData> noise() {
  auto img = platform::display::BitmapData::create(kW, kH, false);
  auto& px = img->mutableData();
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      px[static_cast<size_t>(y) * kW + x] =
          0xFF000000u | ((x * 7) & 255) << 16 | ((y * 5) & 255) << 8 | ((x + y) & 255);
  return img;
}

TEST_F(EffectsTest, PixelizeSamplesOnePixelNearEachBlockCentre) {
  auto scene = noise();
  engine->master->addChild(make<platform::display::Bitmap>(scene));
  struct Case {
    int size, columns, rows, xOverflow, yOverflow, half;
  };
  for (Case c : {Case{15, 64, 40, 0, 0, 7}, Case{7, 138, 86, 6, 2, 3}}) {
    SCOPED_TRACE(c.size);
    auto pix = make<tr::PixelizeTransition>(1.0, c.size, c.size);
    pix->start();
    pix->draw(nullptr);
    EXPECT_EQ(pix->c, c.columns);
    EXPECT_EQ(pix->r, c.rows);
    EXPECT_EQ(pix->xOverflow, c.xOverflow);
    EXPECT_EQ(pix->yOverflow, c.yOverflow);
    EXPECT_EQ(pix->halfSize, c.half);
    // The first block starts at (-xOverflow / 2, -yOverflow / 2), truncated,
    // and takes its colour from halfSize past that corner.
    const int x0 = -c.xOverflow / 2, y0 = -c.yOverflow / 2;
    const uint32_t first = scene->getPixel32(x0 + c.half, y0 + c.half);
    const int visibleW = c.size + x0, visibleH = c.size + y0;
    for (int y = 0; y < visibleH; ++y)
      for (int x = 0; x < visibleW; ++x)
        ASSERT_EQ(hex(pix->displayImg->getPixel32(x, y)), hex(first)) << x << "," << y;
    // The next block to the right and the one below start where it ends.
    EXPECT_EQ(hex(pix->displayImg->getPixel32(visibleW, 0)),
              hex(scene->getPixel32(visibleW + c.half, y0 + c.half)));
    EXPECT_EQ(hex(pix->displayImg->getPixel32(0, visibleH)),
              hex(scene->getPixel32(x0 + c.half, visibleH + c.half)));
    EXPECT_EQ(
        hex(pix->displayImg->getPixel32(kW - 1, kH - 1)),
        hex(scene->getPixel32(x0 + (c.columns - 1) * c.size + c.half, y0 + (c.rows - 1) * c.size + c.half)));
    // The transition layer shows it.
    EXPECT_EQ(hex(render()->getPixel32(1, 1)), hex(first));
    // The block rectangle ends where the walk of the grid leaves it: at the
    // start of the row below the last.
    EXPECT_EQ(pix->pixelRect, platform::geom::Rectangle(
                                  -c.xOverflow * 0.5, -c.yOverflow * 0.5 + c.rows * c.size, c.size, c.size));
    // By name the scene's picture is the whole screen of the scene.
    auto* src = core::getField(*pix, "srcImg").as<platform::display::BitmapData>();
    ASSERT_TRUE(src);
    EXPECT_EQ(src->width(), kW);
    EXPECT_EQ(src->height(), kH);
    for (auto [x, y] : {std::pair{0, 0}, {kW / 2 + 3, kH / 3}, {kW - 1, kH - 1}})
      EXPECT_TRUE(graphics_test::near(src->getPixel32(x, y), scene->getPixel32(x, y)))
          << x << "," << y << " " << hex(src->getPixel32(x, y));
    pix->cleanup();
  }
}

// Every pixel of the blocks against the scene drawn at full size and sampled
// block by block, over what a drawing at another scale could get wrong: a
// bitmap snapped at a fractional position, a smoothed scaled one, curves,
// a hairline, a scroll rectangle, a turned tile cut at its map's edge and a
// blend mode that reads the pixels below.
TEST_F(EffectsTest, PixelizeBlocksAreTheFullSizeSceneSampledPerBlock) {
  namespace pd = platform::display;
  engine->master->addChild(make<pd::Bitmap>(noise()));
  auto small = pd::BitmapData::create(40, 30, false);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) small->setPixel(x, y, static_cast<uint32_t>(x * 6 << 16 | y * 8 << 8 | 0x40));
  auto snapped = make<pd::Bitmap>(small);
  snapped->setX(100.4), snapped->setY(50.6);
  auto smooth = make<pd::Bitmap>(small, pd::PixelSnapping::Never, true);
  smooth->setX(300.25), smooth->setY(200.5), smooth->setScaleX(2.3), smooth->setScaleY(1.7);
  auto turned = make<pd::Sprite>();
  turned->graphics().beginFill(0xFFA000);
  turned->graphics().drawCircle(0, 0, 45);
  turned->graphics().endFill();
  turned->graphics().lineStyle(0.5, 0x00FFFF);
  turned->graphics().moveTo(-80, 3);
  turned->graphics().lineTo(80, 9);
  turned->setX(620.5), turned->setY(140.3), turned->setRotation(30);
  auto clipped = make<pd::Shape>();
  clipped->graphics().beginFill(0x3050F0);
  clipped->graphics().drawRect(0, 0, 200, 200);
  clipped->graphics().endFill();
  clipped->setX(700), clipped->setY(380), clipped->setScrollRect(platform::geom::Rectangle{13.5, 9, 101, 77});
  auto ts = make<pd::Tileset>(small);
  ts->addRect({0, 0, 40, 30});
  auto map = make<pd::Tilemap>(120, 90, ts, false);
  map->addTile({0, 100, 60, 1.5, 1.5, 40});
  map->setX(40), map->setY(420);
  auto multiplied = make<pd::Shape>();
  multiplied->graphics().beginFill(0x80C040);
  multiplied->graphics().drawRect(450, 420, 150, 120);
  multiplied->graphics().endFill();
  multiplied->setBlendMode(pd::BlendMode::Multiply);
  for (const auto& o : std::vector<core::Ref<pd::DisplayObject>>{snapped, smooth, turned, clipped, map, multiplied})
    engine->master->addChild(o);

  auto full = platform::display::BitmapData::create(kW, kH, false);
  full->draw(*engine->colorLayer);
  full->draw(*engine->master);
  for (int a : {2, 5, 7, 15, 31}) {
    SCOPED_TRACE(a);
    auto pix = make<tr::PixelizeTransition>(1.0, a, a);
    pix->start();
    pix->draw(nullptr);
    // Block (i, j) spans from the grid's corner, half the overhang before the
    // screen's, and takes the pixel halfSize past its own corner; corners and
    // samples are truncated towards zero.
    const int columns = static_cast<int>(std::ceil(double(kW) / a)), rows = static_cast<int>(std::ceil(double(kH) / a));
    const double x0 = -(a * columns - kW) * 0.5, y0 = -(a * rows - kH) * 0.5;
    const int half = a / 2;
    int wrong = 0;
    std::string first;
    for (int j = 0; j < rows; ++j)
      for (int i = 0; i < columns; ++i) {
        const double bx = x0 + a * i, by = y0 + a * j;
        const uint32_t want = full->getPixel32(static_cast<int>(half + bx), static_cast<int>(half + by));
        for (int y = std::max(0, static_cast<int>(by)); y < std::min(kH, static_cast<int>(by + a)); ++y)
          for (int x = std::max(0, static_cast<int>(bx)); x < std::min(kW, static_cast<int>(bx + a)); ++x)
            if (pix->displayImg->getPixel32(x, y) != want && wrong++ == 0)
              first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                      hex(pix->displayImg->getPixel32(x, y)) + ", block sample " + hex(want);
      }
    EXPECT_EQ(wrong, 0) << first;
    pix->cleanup();
  }
}

TEST_F(EffectsTest, PixelizeBelowTwoShowsTheSceneAndRunsItsSizes) {
  auto scene = noise();
  engine->master->addChild(make<platform::display::Bitmap>(scene));
  auto pix = make<tr::PixelizeTransition>(1.0, 1, 15);
  pix->start();
  for (double value : {1.99, 0.0, -3.0}) {  // truncated to 1 or less: no blocks
    pix->pixelSizeTween->value = value;
    pix->draw(nullptr);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{7, 7}, std::pair{959, 599}})
      EXPECT_EQ(hex(pix->displayImg->getPixel32(x, y)), hex(scene->getPixel32(x, y))) << value;
  }
  steps(*pix, 50);
  EXPECT_EQ(pix->pixelSizeTween->value, 8);
  steps(*pix, 49);
  EXPECT_FALSE(pix->isComplete());
  steps(*pix, 1);
  EXPECT_TRUE(pix->isComplete());
  EXPECT_EQ(pix->pixelSizeTween->value, 15);
}

TEST_F(EffectsTest, UnknownDirectionsAndCounts) {
  TraceCapture traces;
  const Dynamic bad("sideways");
  const auto field = static_cast<int32_t>(kField);
  auto slide = make<tr::SlideTransition>(engine->master, engine->colorLayer, 1.0, bad);
  auto rect = make<tr::RectangleTransition>(bad, 1.0, field);
  auto blinds = make<tr::BlindsTransition>(bad, 1.0, 10, field);
  auto circle = make<tr::CircleTransition>(bad, 1.0, field);
  auto bubbles = make<tr::BubblesTransition>(bad, 1.0, 50, field);
  auto nullSlide = make<tr::SlideTransition>(engine->master, engine->colorLayer, 1.0, Dynamic());
  EXPECT_EQ(traces.lines, (std::vector<std::string>{
                              "Invalid slide direction: sideways", "Invalid transition direction: sideways",
                              "Invalid transition direction: sideways", "Invalid slide direction: null"}));
  EXPECT_TRUE(slide->isComplete());
  EXPECT_TRUE(rect->isComplete());
  EXPECT_TRUE(blinds->isComplete());
  EXPECT_FALSE(circle->isComplete());
  EXPECT_FALSE(bubbles->isComplete());

  verticalBands(kOld);
  // Such a circle covers the screen with its colour; such bubbles draw nothing.
  circle->start();
  steps(*circle, 50);
  circle->draw(nullptr);
  EXPECT_PIXEL(render(), 480, 300, kField);
  circle->cleanup();
  bubbles->start();
  steps(*bubbles, 50);
  bubbles->draw(nullptr);
  EXPECT_PIXEL(render(), 480, 300, bandAt(kOld, 480, kW));
  bubbles->cleanup();
  // Started anyway (as a leaving transition is), the slide holds its picture.
  slide->reset();
  slide->start();
  verticalBands(kNew);
  steps(*slide, 50);
  slide->draw(nullptr);
  EXPECT_PIXEL(render(), 5, 300, bandAt(kOld, 5, kW));
  slide->cleanup();
  verticalBands(kOld);

  // No blinds, or a bubble grid without rows: "in" shows the colour field
  // only, "out" nothing.
  auto noBlinds = make<tr::BlindsTransition>(Dynamic(tr::Transition::OUT), 1.0, 0, field);
  noBlinds->start();
  steps(*noBlinds, 50);
  noBlinds->draw(nullptr);
  EXPECT_PIXEL(render(), 480, 300, bandAt(kOld, 480, kW));
  noBlinds->cleanup();
  auto fewIn = make<tr::BubblesTransition>(Dynamic(tr::Transition::IN), 1.0, 1, field);
  fewIn->start();
  EXPECT_TRUE(fewIn->bubblePositions->empty());
  steps(*fewIn, 50);
  fewIn->draw(nullptr);
  EXPECT_PIXEL(render(), 480, 300, kField);
  fewIn->cleanup();
  auto fewOut = make<tr::BubblesTransition>(Dynamic(tr::Transition::OUT), 1.0, 1, field);
  fewOut->start();
  steps(*fewOut, 50);
  fewOut->draw(nullptr);
  EXPECT_PIXEL(render(), 480, 300, bandAt(kOld, 480, kW));
  fewOut->cleanup();
}

// Each kind with a duration below a millisecond completes within its start.
std::vector<std::function<core::Ref<tr::Transition>(Engine&)>> shortKinds() {
  const double d = 0.0005;
  const Dynamic out(tr::Transition::OUT);
  return {
      [=](Engine& e) { return make<tr::SlideTransition>(e.master, e.colorLayer, d, Dynamic("left")); },
      [=](Engine&) { return make<tr::FadeOutTransition>(d); },
      [=](Engine&) { return make<tr::FadeInTransition>(d); },
      [=](Engine& e) {
        return make<tr::CrossfadeTransition>(core::Ref<platform::display::Sprite>(e.root.get()), d);
      },
      [=](Engine&) { return make<tr::RectangleTransition>(out, d, 0); },
      [=](Engine&) { return make<tr::CircleTransition>(out, d); },
      [=](Engine&) { return make<tr::BubblesTransition>(out, d); },
      [=](Engine&) { return make<tr::BlindsTransition>(out, d, 10, 0); },
      [=](Engine&) { return make<tr::PixelizeTransition>(d, 1, 15); },
  };
}

TEST_F(EffectsTest, EveryKindShorterThanAMillisecondCompletesInItsStart) {
  for (auto& make : shortKinds()) {
    core::Ref<tr::Transition> t = make(*engine);
    SCOPED_TRACE(t->getClass().name());
    EXPECT_FALSE(t->isComplete());
    t->start();
    EXPECT_TRUE(t->isActive());
    EXPECT_TRUE(t->isComplete());
    t->cleanup();
  }
}

TEST_F(EffectsTest, ATransitionDroppedWhileRunningLeavesNoTween) {
  using com::tessary::utils::motion::TweenManager;
  std::vector<core::Ref<tr::Transition>> running;
  for (auto& make : shortKinds()) {
    running.push_back(make(*engine));
    running.back()->duration = 1.0;
    running.back()->start();
    running.back()->cleanup();
  }
  EXPECT_FALSE(TweenManager::activeObjects->empty());
  // The transitions go; their tweens, which call back into them, go with them.
  running.clear();
  EXPECT_TRUE(TweenManager::activeObjects->empty());
  TweenManager::update(10);
}

}  // namespace
}  // namespace effects_test
