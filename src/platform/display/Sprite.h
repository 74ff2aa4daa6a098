#pragma once
// A container with its own vector graphics, drawn below its children. Owns
// its Graphics and (as a container) its children.

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Graphics.h"

namespace platform::display {

class Sprite : public DisplayObjectContainer {
  DD_OBJECT(Sprite)
 public:
  Sprite() = default;
  Graphics& graphics() { return graphics_; }
  const Graphics& graphics() const { return graphics_; }
  bool contentBounds(bool includeStrokes, geom::Rectangle& out) const override;
  const Graphics* vectorGraphics() const override { return &graphics_; }

  bool buttonMode = false;
  bool useHandCursor = false;

 private:
  Graphics graphics_;
};

}  // namespace platform::display
