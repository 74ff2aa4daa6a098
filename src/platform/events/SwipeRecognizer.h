#pragma once
// Recognises mouse swipes over a display object: a press and a release within
// 500 ms, at least 40 px apart, become a "swipe" on the target. Refers to the
// target and the stage; listens to the stage's presses and releases (only
// the two end points count) until detached.

#include "platform/events/EventDispatcher.h"

namespace platform::display {
class DisplayObject;
class Stage;
}  // namespace platform::display

namespace platform::events {

class SwipeRecognizer {
 public:
  static constexpr int kMaxDurationMs = 500;
  static constexpr double kMinDistance = 40;

  SwipeRecognizer(display::DisplayObject& target, display::Stage& stage);
  ~SwipeRecognizer() { detach(); }
  SwipeRecognizer(const SwipeRecognizer&) = delete;
  SwipeRecognizer& operator=(const SwipeRecognizer&) = delete;

  void detach();

 private:
  display::DisplayObject* target_;
  display::Stage* stage_;
  ListenerId down_ = 0, up_ = 0;
  bool pressed_ = false;
  double startX_ = 0, startY_ = 0;
  int startTime_ = 0;
};

}  // namespace platform::events
