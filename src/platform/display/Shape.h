#pragma once
// A leaf that shows vector graphics. Owns its Graphics.

#include "platform/display/DisplayObject.h"
#include "platform/display/Graphics.h"

namespace platform::display {

class Shape : public DisplayObject {
  DD_OBJECT(Shape)
 public:
  Shape() : DisplayObject(DisplayKind::Shape) {}
  Graphics& graphics() { return graphics_; }
  const Graphics& graphics() const { return graphics_; }
  bool contentBounds(bool includeStrokes, geom::Rectangle& out) const override;
  const Graphics* vectorGraphics() const override { return &graphics_; }

 private:
  Graphics graphics_;
};

}  // namespace platform::display
