#pragma once
// A centred rectangular window onto the scene opens out of a colour field
// ("in") or closes into it ("out"). Every frame the scene is drawn into an
// image that fills the window. Owns the image, the shape on the transition
// layer and the size tween.

#include "graphics/transitions/Transition.h"

namespace platform::display {
class BitmapData;
class Shape;
}  // namespace platform::display
namespace com::tessary::utils::motion {
class TweenFloat2;
}

namespace com::tessary::graphics::transitions {

class RectangleTransition : public Transition {
  DD_OBJECT(RectangleTransition)
 public:
  // A direction other than IN and OUT is traced and makes the transition
  // complete from construction.
  RectangleTransition(const core::Dynamic& direction, double duration, int32_t color);
  ~RectangleTransition() override;

  core::Ref<platform::display::BitmapData> rectangleImg;
  int32_t color = 0;
  core::Ref<utils::motion::TweenFloat2> size;
  int32_t beginWidth = 0;
  int32_t endWidth = 0;
  int32_t beginHeight = 0;
  int32_t endHeight = 0;
  core::Ref<platform::display::Shape> rect;

  void start() override;
  void cleanup() override;
  void draw(core::Object* graphics) override;

 private:
  RectangleTransition() = default;  // by-name empty instances
};

}  // namespace com::tessary::graphics::transitions
