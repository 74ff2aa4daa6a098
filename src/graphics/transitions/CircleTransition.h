#pragma once
// A centred circular window onto the scene grows out of a colour field ("in")
// or shrinks into it ("out"), between radius 0 and half the screen's diagonal.
// Every frame the scene is drawn into an image that fills the window. Owns the
// image, the shape on the transition layer and the radius tween. A direction
// other than IN and OUT is not reported: the colour then covers the screen.

#include "graphics/transitions/Transition.h"

namespace platform::display {
class BitmapData;
class Shape;
}  // namespace platform::display
namespace com::tessary::utils::motion {
class TweenFloat;
}

namespace com::tessary::graphics::transitions {

class CircleTransition : public Transition {
  DD_OBJECT(CircleTransition)
 public:
  CircleTransition(const core::Dynamic& direction, double duration,
                   int32_t color = static_cast<int32_t>(0xff000000));
  ~CircleTransition() override;

  int32_t color = 0;
  core::Ref<utils::motion::TweenFloat> radius;
  int32_t beginRadius = 0;
  int32_t endRadius = 0;
  core::Ref<platform::display::BitmapData> circleImg;
  core::Ref<platform::display::Shape> s;

  void start() override;
  void cleanup() override;
  void draw(core::Object* graphics) override;

 private:
  CircleTransition() = default;  // by-name empty instances
};

}  // namespace com::tessary::graphics::transitions
