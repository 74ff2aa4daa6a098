#pragma once
// A leaf whose drawing is engine code with raw GL (post-processing passes).
// The renderer flushes and calls render() at the object's place in the frame.

#include "platform/display/DisplayObject.h"

namespace platform::render {
class RenderContext;
}

namespace platform::display {

class CustomDisplayObject : public DisplayObject {
  DD_OBJECT(CustomDisplayObject)
 public:
  CustomDisplayObject() : DisplayObject(DisplayKind::Custom) {}
  // Called when the object is on the stage and visible.
  virtual void render(render::RenderContext& ctx) { (void)ctx; }
  // Called once per frame after "enterFrame" for every custom object on the stage.
  virtual void onEnterFrame(int deltaMs) { (void)deltaMs; }
};

}  // namespace platform::display
