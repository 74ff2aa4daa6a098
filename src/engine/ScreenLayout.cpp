/*
 * Computes the whole screen set-up from its input alone and touches no display object, so equal
 * input gives an equal result. The window size comes first, then the asset scale that suits it,
 * then the root's scale and position, and last the logical size and the bars. Each step reads
 * fields of the result that the earlier ones filled, so their order matters.
 */
#include "engine/ScreenLayout.h"

#include <algorithm>
#include <cmath>

#include "core/Dynamic.h"
#include "graphics/Scale.h"
#include "graphics/ScaleMode.h"

namespace com::tessary {

using graphics::Scale;
using graphics::ScaleMode;

namespace {
std::string num(double v) { return core::numberToString(v); }

// Compares pointers, not values: the list must hold the very instances that Scale hands out. A
// null list enables nothing, which leaves the 1x assets.
bool enabled(const ScreenLayout::Input& in, const core::Ref<Scale>& s) {
  if (!in.scales) return false;
  return std::find(in.scales->begin(), in.scales->end(), s.get()) != in.scales->end();
}
}  // namespace

double ScreenLayout::getDesiredScale(double availableWidth, double availableHeight, int32_t gameWidth,
                                     int32_t gameHeight) {
  // Tries the largest factor first, and both axes must fit. A 480x320 game in 1920x1080 fails at 4
  // because 1280 exceeds 1080, and gets 3 from 1440x960.
  for (int32_t m : {4, 3, 2})
    if (availableWidth >= static_cast<double>(m * gameWidth) && availableHeight >= static_cast<double>(m * gameHeight))
      return m;
  if (availableWidth >= 1.5 * gameWidth && availableHeight >= 1.5 * gameHeight) return 1.5;
  return 1;
}

ScreenLayout::Result ScreenLayout::compute(const Input& in) {
  Result r;
  r.traces.push_back("initScreen");
  const double w = in.stageWidth * in.gameScale;
  const double h = in.stageHeight * in.gameScale;
  if (!in.full) {
    // The integer parts, as they come: the window ignores a size of 0 or less.
    r.resizeWindow = true;
    r.windowResizeW = core::truncToInt(w);
    r.windowResizeH = core::truncToInt(h);
  }
  // The layout keeps the fraction that the window resize drops: a width of 321 at scale 1.5
  // resizes to 481 but is laid out as 481.5.
  r.windowWidth = in.full ? in.fullScreenWidth : w;
  r.windowHeight = in.full ? in.fullScreenHeight : h;

  r.traces.push_back("Game Width: " + std::to_string(in.stageWidth));
  r.traces.push_back("Game Height: " + std::to_string(in.stageHeight));
  r.traces.push_back("Game Scale: " + num(in.gameScale));
  r.traces.push_back("Window Width: " + num(r.windowWidth));
  r.traces.push_back("Window Height: " + num(r.windowHeight));
  r.traces.push_back("FullScreen Width: " + num(in.fullScreenWidth));
  r.traces.push_back("FullScreen Height: " + num(in.fullScreenHeight));
  r.traces.push_back("Enabled Scales: " + in.scalesText);
  r.traces.push_back("Scale Mode: " + ScaleMode::toString(in.scaleMode));

  r.windowScale = getDesiredScale(r.windowWidth, r.windowHeight, in.stageWidth, in.stageHeight);
  r.screenScale = getDesiredScale(in.fullScreenWidth, in.fullScreenHeight, in.stageWidth, in.stageHeight);
  // Forced high-resolution assets are chosen for the whole screen, even when the window is
  // smaller.
  const double t = in.forceHiResAssets ? r.screenScale : r.windowScale;
  r.theoreticalScale = t;
  // A scale that is not enabled falls through to the next lower one: 4 with only 2x enabled gives
  // 2x assets.
  if (t == 4 && enabled(in, Scale::_4X())) {
    r.assetScale = 4, r.imgBase = "4x";
  } else if (t >= 3 && enabled(in, Scale::_3X())) {
    r.assetScale = 3, r.imgBase = "3x";
  } else if (t >= 2 && enabled(in, Scale::_2X())) {
    r.assetScale = 2, r.imgBase = "2x";
  } else if (t >= 1.5 && enabled(in, Scale::_1_5X())) {
    r.assetScale = 1.5, r.imgBase = "1.5x";
  } else {
    r.assetScale = 1, r.imgBase = "1x";
  }
  r.traces.push_back("Theoretical Scale: " + num(t));
  r.traces.push_back("Asset Scale: " + r.imgBase);

  const double gw = r.assetScale * in.stageWidth;
  const double gh = r.assetScale * in.stageHeight;
  const int32_t mode = in.scaleMode;
  // A window of exactly the game size needs no scaling, unless forced assets are larger than it:
  // 3x assets in a 480 wide window need 480 / 1440, a third.
  if (r.windowHeight != in.stageHeight || r.windowWidth != in.stageWidth || in.forceHiResAssets) {
    const double sx = r.windowWidth / gw;
    const double sy = r.windowHeight / gh;
    switch (mode) {
      case ScaleMode::STRETCH_TO_FIT:
        r.scaleX = sx, r.scaleY = sy;
        break;
      case ScaleMode::SCALE_TO_FIT_LETTERBOX:
      case ScaleMode::SCALE_TO_FIT_FULLSCREEN:
        r.scaleX = r.scaleY = std::min(sx, sy);
        break;
      case ScaleMode::SCALE_TO_FIT_FILL:
        r.scaleX = r.scaleY = std::max(sx, sy);
        break;
      default:  // NO_SCALING, FULLSCREEN
        // Makes up for assets smaller than the window scale: window scale 3 with 2x assets gives
        // 1.5.
        if (r.assetScale != r.windowScale) r.scaleX = r.scaleY = r.windowScale / r.assetScale;
        break;
    }
    // The two full-screen modes stay at the origin, as the logical size grows to fill the screen
    // instead. The others are centred; when filling, the offset can be negative, so the overflow
    // is cut evenly on both sides.
    if (mode != ScaleMode::FULLSCREEN && mode != ScaleMode::SCALE_TO_FIT_FULLSCREEN) {
      r.x += (r.windowWidth - r.scaleX * gw) * 0.5;
      r.y += (r.windowHeight - r.scaleY * gh) * 0.5;
    }
  }

  r.logicalWidth = in.stageWidth;
  r.logicalHeight = in.stageHeight;
  if (in.full && (mode == ScaleMode::FULLSCREEN || mode == ScaleMode::SCALE_TO_FIT_FULLSCREEN)) {
    r.logicalWidth = r.windowWidth / r.scaleX / r.assetScale;
    r.logicalHeight = r.windowHeight / r.scaleY / r.assetScale;
    // A logical size must be whole, so the scales are worked out again from the truncated size to
    // still fill the window. For 480x320 on 1920x1080 with 3x assets, fitting to the screen gives
    // 568.9x320 at 1.125; the width becomes 568 and scaleX about 1.127.
    if (r.logicalWidth != std::floor(r.logicalWidth) || r.logicalHeight != std::floor(r.logicalHeight)) {
      r.logicalWidth = core::truncToInt(r.logicalWidth);
      r.logicalHeight = core::truncToInt(r.logicalHeight);
      r.scaleX = r.windowWidth / r.assetScale / r.logicalWidth;
      r.scaleY = r.windowHeight / r.assetScale / r.logicalHeight;
    }
  }

  if (in.full && (mode == ScaleMode::NO_SCALING || mode == ScaleMode::SCALE_TO_FIT_LETTERBOX)) {
    // Bars are placed relative to the root's origin. Unscaled 3x assets of 1440x960 on 1920x1080
    // give x 240 and y 60: the left bar spans -240 to 0, the right one starts at 1440, and the top
    // one spans -60 to 0.
    r.bars = {{-r.x, -r.y, r.windowWidth, r.y}, {-r.x, 0, r.x, gh}, {gw, 0, r.x, gh}, {-r.x, gh, r.windowWidth, r.y}};
  }
  r.traces.push_back("Logical Width: " + num(r.logicalWidth));
  r.traces.push_back("Logical Height: " + num(r.logicalHeight));
  r.traces.push_back("Scale X: " + num(r.scaleX));
  r.traces.push_back("Scale Y: " + num(r.scaleY));
  return r;
}

}  // namespace com::tessary
