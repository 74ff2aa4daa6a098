#pragma once
// The screen set-up of the root display object as a pure computation: from
// the game size, window scale, scale mode, enabled asset scales and the screen
// size to the window size, the asset scale, the root's scale and position, the
// logical size and the letterbox bars, with the set-up's trace lines in order.
// Universal::initScreen applies the result.

#include <cstdint>
#include <string>
#include <vector>

namespace com::tessary::graphics {
class Scale;
}

namespace com::tessary {

class ScreenLayout {
 public:
  struct Input {
    int32_t stageWidth = 0;
    int32_t stageHeight = 0;
    double gameScale = 0;
    int32_t scaleMode = 0;
    // The enabled shared Scale instances (Config::scales); null: none listed.
    const std::vector<const graphics::Scale*>* scales = nullptr;
    std::string scalesText = "null";  // the list's text form, for the trace
    bool forceHiResAssets = false;
    bool full = false;
    double fullScreenWidth = 0;
    double fullScreenHeight = 0;
  };

  struct Rect {
    double x, y, width, height;
  };

  struct Result {
    bool resizeWindow = false;  // windowed: resize to windowResizeW x windowResizeH
    int32_t windowResizeW = 0;
    int32_t windowResizeH = 0;
    double windowWidth = 0;
    double windowHeight = 0;
    double windowScale = 1;
    double screenScale = 1;
    double theoreticalScale = 1;
    double assetScale = 1;
    std::string imgBase = "1x";
    double scaleX = 1;
    double scaleY = 1;
    double x = 0;
    double y = 0;
    double logicalWidth = 0;
    double logicalHeight = 0;
    std::vector<Rect> bars;  // top, left, right, bottom; empty without letterbox
    std::vector<std::string> traces;
  };

  static Result compute(const Input& in);

  // The largest of 4, 3, 2 whose integer multiples of the game size fit, else
  // 1.5 when 1.5 times fits, else 1.
  static double getDesiredScale(double availableWidth, double availableHeight, int32_t gameWidth, int32_t gameHeight);
};

}  // namespace com::tessary
