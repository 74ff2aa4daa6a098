#pragma once
// Vertical colour strips, one per slot of the screen's width, close like
// blinds ("out": growing from each slot's left end) or open ("in": shrinking
// towards each slot's right end). Owns the shape on the transition layer and
// the width tween.

#include "graphics/transitions/Transition.h"
#include "platform/geom/Rectangle.h"

namespace platform::display {
class Shape;
}
namespace com::tessary::utils::motion {
class TweenFloat;
}

namespace com::tessary::graphics::transitions {

class BlindsTransition : public Transition {
  DD_OBJECT(BlindsTransition)
 public:
  // A direction other than IN and OUT is traced and makes the transition
  // complete from construction. A count of 0 or less draws no strips.
  BlindsTransition(const core::Dynamic& direction, double duration, int32_t numBlinds, int32_t color);
  ~BlindsTransition() override;

  int32_t color = 0;
  int32_t numBlinds = 0;
  core::Ref<utils::motion::TweenFloat> blindWidth;
  double beginBlindWidth = 0;
  double endBlindWidth = 0;
  platform::geom::Rectangle blindRect;
  core::Ref<platform::display::Shape> rect;

  void start() override;
  void cleanup() override;
  void draw(core::Object* graphics) override;

 private:
  BlindsTransition() = default;  // by-name empty instances
  double slotWidth() const { return numBlinds > 0 ? screenW() / numBlinds : 0; }
};

}  // namespace com::tessary::graphics::transitions
