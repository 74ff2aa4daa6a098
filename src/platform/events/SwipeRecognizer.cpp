/*
 * Turns a stage press and the next release into at most one swipe on the target. The press stores
 * place and time, the release measures against them, and pressed_ makes a release without a press
 * count for nothing. Both listeners capture this, so detach must remove them before the object
 * dies.
 */
#include "platform/events/SwipeRecognizer.h"

#include <cmath>

#include "platform/display/Stage.h"
#include "platform/events/EventNames.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/SwipeEvent.h"
#include "platform/sys/Timer.h"

namespace platform::events {

SwipeRecognizer::SwipeRecognizer(display::DisplayObject& target, display::Stage& stage)
    : target_(&target), stage_(&stage) {
  down_ = stage.addEventListener(names::MOUSE_DOWN, [this](Event& e) {
    auto& m = static_cast<MouseEvent&>(e);
    pressed_ = true;
    startX_ = m.stageX;
    startY_ = m.stageY;
    startTime_ = sys::getTimer();
  });
  up_ = stage.addEventListener(names::MOUSE_UP, [this](Event& e) {
    if (!pressed_) return;
    pressed_ = false;
    auto& m = static_cast<MouseEvent&>(e);
    double dx = m.stageX - startX_, dy = m.stageY - startY_;
    if (sys::getTimer() - startTime_ > kMaxDurationMs) return;
    if (std::sqrt(dx * dx + dy * dy) < kMinDistance) return;
    auto sign = [](double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); };
    // The longer axis wins, a tie being horizontal: dx = -50, dy = 30 gives (-1, 0).
    SwipeEvent swipe(names::SWIPE, std::abs(dx) >= std::abs(dy) ? sign(dx) : 0, std::abs(dx) >= std::abs(dy) ? 0 : sign(dy));
    core::Ref<display::DisplayObject> keep(target_);
    target_->dispatchEvent(swipe);
  });
}

void SwipeRecognizer::detach() {
  if (!stage_) return;
  stage_->removeEventListener(down_);
  stage_->removeEventListener(up_);
  // Makes a second detach, such as the destructor's, do nothing.
  stage_ = nullptr;
}

}  // namespace platform::events
