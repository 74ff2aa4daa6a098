#pragma once
// The top of the display list, one per window. Holds the stage size, the
// clear colour, the display state and the pointer position; refers to its
// window by a plain pointer (the application owns both).

#include <functional>

#include "platform/display/DisplayObjectContainer.h"

namespace platform::app {
class Window;
}

namespace platform::display {

enum class StageDisplayState { FullScreen = 0, FullScreenInteractive = 1, Normal = 2 };

class Stage : public DisplayObjectContainer {
  DD_OBJECT(Stage)
 public:
  Stage();

  int stageWidth() const { return stageWidth_; }
  int stageHeight() const { return stageHeight_; }
  void setLogicalSize(int w, int h) { logicalW_ = w, logicalH_ = h; }
  int logicalWidth() const { return logicalW_; }
  int logicalHeight() const { return logicalH_; }
  int align = 0;
  int scaleMode = 0;

  uint32_t color() const { return color_; }
  void setColor(uint32_t rgb) { color_ = rgb & 0xFFFFFF; }
  StageDisplayState displayState() const { return displayState_; }
  // Asks the window for the state (the window records it and queues events).
  void setDisplayState(StageDisplayState s);
  int fullScreenWidth() const { return fullW_; }
  int fullScreenHeight() const { return fullH_; }
  double mouseX() const { return mouseX_; }
  double mouseY() const { return mouseY_; }
  DisplayObject* focus() const { return focus_; }
  void setFocus(DisplayObject* o) { focus_ = o; }
  double frameRate() const { return frameRate_; }
  void setFrameRate(double fps) { frameRate_ = fps > 0 ? fps : frameRate_; }
  app::Window* window() const { return window_; }

  // Set by the application layer.
  void setStageSize(int w, int h) { stageWidth_ = w, stageHeight_ = h; }
  void setFullScreenSize(int w, int h) { fullW_ = w, fullH_ = h; }
  void setMouse(double x, double y) { mouseX_ = x, mouseY_ = y; }
  void recordDisplayState(StageDisplayState s) { displayState_ = s; }
  void attachWindow(app::Window* w, std::function<void(StageDisplayState)> onDisplayState) {
    window_ = w;
    displayStateHandler_ = std::move(onDisplayState);
  }

  // The stage is not resized by its children: its bounds are the stage.
  double width() const override { return stageWidth_; }
  double height() const override { return stageHeight_; }
  void setWidth(double) override {}
  void setHeight(double) override {}

 private:
  int stageWidth_ = 0, stageHeight_ = 0;
  int logicalW_ = 0, logicalH_ = 0;
  uint32_t color_ = 0;
  StageDisplayState displayState_ = StageDisplayState::Normal;
  int fullW_ = 0, fullH_ = 0;
  double mouseX_ = 0, mouseY_ = 0;
  DisplayObject* focus_ = nullptr;
  double frameRate_ = 60;
  app::Window* window_ = nullptr;
  std::function<void(StageDisplayState)> displayStateHandler_;
};

}  // namespace platform::display
