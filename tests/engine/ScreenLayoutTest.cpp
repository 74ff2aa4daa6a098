/*
 * Checks the arithmetic that fits a game to a screen: which asset scale is picked, how far the
 * picture is stretched and where it is placed. Most tests go through run, which fixes a 320 x 200
 * game at scale 3, so a 960 x 600 window, and takes everything else from a Case row. The
 * parameterised test compares a whole Result with one row; the single tests look at the bars, the
 * traces and the window size, and the last one fills its own Input.
 */
#include <gtest/gtest.h>

#include "engine/ScreenLayout.h"
#include "graphics/Scale.h"
#include "graphics/ScaleMode.h"

using com::tessary::ScreenLayout;
using com::tessary::graphics::Scale;
using com::tessary::graphics::ScaleMode;

namespace {

struct Case {
  // Becomes the suffix of the test's name, so each row needs its own, made of letters, digits and
  // underscores only, as GoogleTest demands.
  const char* name;
  std::vector<const Scale*> scales;
  int32_t mode;
  bool forceHiRes;
  bool full;
  double screenW, screenH;
  // expected
  const char* imgBase;
  double scaleX, scaleY, x, y, logicalW, logicalH;
  size_t bars;
};

ScreenLayout::Result run(const Case& c) {
  ScreenLayout::Input in;
  in.stageWidth = 320;
  in.stageHeight = 200;
  in.gameScale = 3;
  in.scaleMode = c.mode;
  // Only a pointer is handed over, so the Case must outlive compute; a temporary written in the
  // call to run lasts just long enough.
  in.scales = &c.scales;
  in.forceHiResAssets = c.forceHiRes;
  in.full = c.full;
  in.fullScreenWidth = c.screenW;
  in.fullScreenHeight = c.screenH;
  return ScreenLayout::compute(in);
}

class ScreenLayoutCases : public ::testing::TestWithParam<Case> {};

TEST_P(ScreenLayoutCases, ChoosesAssetScaleAndFitsTheGame) {
  const Case& c = GetParam();
  ScreenLayout::Result r = run(c);
  EXPECT_EQ(r.imgBase, c.imgBase);
  EXPECT_DOUBLE_EQ(r.scaleX, c.scaleX);
  EXPECT_DOUBLE_EQ(r.scaleY, c.scaleY);
  EXPECT_DOUBLE_EQ(r.x, c.x);
  EXPECT_DOUBLE_EQ(r.y, c.y);
  EXPECT_DOUBLE_EQ(r.logicalWidth, c.logicalW);
  EXPECT_DOUBLE_EQ(r.logicalHeight, c.logicalH);
  EXPECT_EQ(r.bars.size(), c.bars);
}

const Scale* s1 = Scale::_1X().get();
const Scale* s2 = Scale::_2X().get();
const Scale* s3 = Scale::_3X().get();

// The window scale of 3 is shared between assets and stretching: 3x assets leave 1, 2x assets
// leave 3 / 2 = 1.5. Letterbox takes the smaller of 1920 / 320 = 6 and 1080 / 200 = 5.4, and
// centres the 1728 wide picture at (1920 - 1728) / 2 = 96. Fitting 1366 x 768 gives 768 / 200 =
// 3.84 and a view 1366 / 3.84 = 355.7 wide, cut to 355, so scaleX is worked out again from 355. An
// empty scale list falls back to 1x.
INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenLayoutCases,
    ::testing::Values(
        Case{"only1x", {s1}, ScaleMode::NO_SCALING, false, false, 1920, 1080, "1x", 3, 3, 0, 0, 320, 200, 0},
        Case{"upTo3x", {s1, s2, s3}, ScaleMode::NO_SCALING, false, false, 1920, 1080, "3x", 1, 1, 0, 0, 320, 200, 0},
        Case{"forcedHiRes", {s1, s2}, ScaleMode::NO_SCALING, true, false, 1920, 1080, "2x", 1.5, 1.5, 0, 0, 320, 200, 0},
        Case{"letterbox", {s1}, ScaleMode::SCALE_TO_FIT_LETTERBOX, false, true, 1920, 1080, "1x", 5.4, 5.4, 96, 0, 320, 200, 4},
        Case{"fitFullscreen", {s1}, ScaleMode::SCALE_TO_FIT_FULLSCREEN, false, true, 1366, 768, "1x", 1366.0 / 355, 3.84, 0,
             0, 355, 200, 0},
        Case{"noneEnabled", {}, ScaleMode::NO_SCALING, false, false, 1920, 1080, "1x", 3, 3, 0, 0, 320, 200, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScreenLayout, DesiredScaleThresholds) {
  // The tighter side decides and the result drops to the nearest step: 479 / 320 is just under 1.5
  // and gives 1, while 1080 / 200 = 5.4 stops at 4.
  EXPECT_EQ(ScreenLayout::getDesiredScale(479, 300, 320, 200), 1);
  EXPECT_EQ(ScreenLayout::getDesiredScale(480, 300, 320, 200), 1.5);
  EXPECT_EQ(ScreenLayout::getDesiredScale(640, 400, 320, 200), 2);
  EXPECT_EQ(ScreenLayout::getDesiredScale(1920, 1080, 320, 200), 4);
  EXPECT_EQ(ScreenLayout::getDesiredScale(960, 600, 320, 200), 3);
}

TEST(ScreenLayout, LetterboxBarsFrameTheGameArea) {
  ScreenLayout::Result r = run(Case{"", {s1}, ScaleMode::SCALE_TO_FIT_LETTERBOX, false, true, 1920, 1080, "", 0, 0, 0, 0, 0, 0, 0});
  ASSERT_EQ(r.bars.size(), 4u);
  // Positions count from the game area's corner, so the left bar starts at -96 and the right one
  // at 320. The top and bottom bars have no height here but still count among the four.
  const double expected[4][4] = {{-96, 0, 1920, 0}, {-96, 0, 96, 200}, {320, 0, 96, 200}, {-96, 200, 1920, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(r.bars[i].x, expected[i][0]);
    EXPECT_DOUBLE_EQ(r.bars[i].y, expected[i][1]);
    EXPECT_DOUBLE_EQ(r.bars[i].width, expected[i][2]);
    EXPECT_DOUBLE_EQ(r.bars[i].height, expected[i][3]);
  }
}

TEST(ScreenLayout, WindowedSetUpResizesAndTracesInOrder) {
  ScreenLayout::Result r = run(Case{"", {s1}, ScaleMode::NO_SCALING, true, false, 1920, 1080, "", 0, 0, 0, 0, 0, 0, 0});
  EXPECT_TRUE(r.resizeWindow);
  EXPECT_EQ(r.windowResizeW, 960);
  EXPECT_EQ(r.windowResizeH, 600);
  // The theoretical scale is 4 because forceHiRes measures the 1920 x 1080 screen; the 960 x 600
  // window would give 3. With only s1 enabled the asset scale is still 1x.
  const std::vector<std::string> expected{"initScreen",          "Game Width: 320",         "Game Height: 200",
                                          "Game Scale: 3",       "Window Width: 960",       "Window Height: 600",
                                          "FullScreen Width: 1920", "FullScreen Height: 1080", "Enabled Scales: null",
                                          "Scale Mode: NO_SCALING", "Theoretical Scale: 4",  "Asset Scale: 1x",
                                          "Logical Width: 320",  "Logical Height: 200",     "Scale X: 3",
                                          "Scale Y: 3"};
  EXPECT_EQ(r.traces, expected);
}

// The window is resized to the integer parts of the products, whatever they
// are; the window itself ignores a size of 0 or less.
TEST(ScreenLayout, TheWindowSizeIsTheIntegerPartOfTheProducts) {
  struct Case {
    int32_t stageWidth, stageHeight;
    double gameScale;
    int32_t w, h;
  };
  // 333 x 1.5 = 499.5 becomes 499 and 201 x 1.5 = 301.5 becomes 301. Zero and negative products
  // still ask for a resize.
  for (const Case& c : {Case{333, 201, 1.5, 499, 301}, Case{0, -5, 2, 0, -10}, Case{320, 200, -0.5, -160, -100}}) {
    ScreenLayout::Input in;
    in.stageWidth = c.stageWidth;
    in.stageHeight = c.stageHeight;
    in.gameScale = c.gameScale;
    ScreenLayout::Result r = ScreenLayout::compute(in);
    EXPECT_TRUE(r.resizeWindow);
    EXPECT_EQ(r.windowResizeW, c.w) << c.stageWidth << " x " << c.gameScale;
    EXPECT_EQ(r.windowResizeH, c.h) << c.stageHeight << " x " << c.gameScale;
    EXPECT_EQ(r.imgBase, "1x");
  }
}

}  // namespace
