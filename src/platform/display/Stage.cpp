/*
 * Exposes the stage's properties by name and routes display state requests to the attached
 * handler.
 */
#include "platform/display/Stage.h"

#include "core/Class.h"
#include "core/ClassBuilder.h"

namespace platform::display {

DD_DEFINE_CLASS(Stage, "platform.display.Stage")
void Stage::registerClass() {
  core::ClassBuilder<Stage>(staticClass())
      .parent<DisplayObjectContainer>()
      .computed("stageWidth", &Stage::stageWidth)
      .computed("stageHeight", &Stage::stageHeight)
      .computed("frameRate", &Stage::frameRate, &Stage::setFrameRate)
      .computed("mouseX", &Stage::mouseX)
      .computed("mouseY", &Stage::mouseY);
}

Stage::Stage() { stage_ = this; }

// With a handler attached, displayState() keeps its old value until recordDisplayState() is
// called; without one, the request is stored at once.
void Stage::setDisplayState(StageDisplayState s) {
  if (displayStateHandler_)
    displayStateHandler_(s);
  else
    displayState_ = s;
}

}  // namespace platform::display
