#pragma once
// Circles grow over a grid of the screen, one per cell, centred at random
// points of their cells: windows onto the scene inside a colour field ("in")
// or discs of the colour ("out"). The centres are drawn from the shared random
// source in start, x then y, cell by cell in reading order. Owns the image,
// the shape on the transition layer, the centres and the radius tween. With
// another direction nothing is drawn, and nothing is reported.

#include "core/Array.h"
#include "graphics/transitions/Transition.h"
#include "utils/PointObject.h"

namespace platform::display {
class BitmapData;
class Shape;
}  // namespace platform::display
namespace com::tessary::utils::motion {
class TweenFloat;
}

namespace com::tessary::graphics::transitions {

class BubblesTransition : public Transition {
  DD_OBJECT(BubblesTransition)
 public:
  BubblesTransition(const core::Dynamic& direction, double duration, int32_t numBubbles = 50,
                    int32_t color = static_cast<int32_t>(0xff000000));
  ~BubblesTransition() override;

  int32_t color = 0;
  int32_t numBubbles = 0;
  core::Ref<utils::motion::TweenFloat> radius;
  double beginRadius = 0;
  double endRadius = 0;
  core::Ref<platform::display::Shape> rect;
  core::Ref<platform::display::BitmapData> drawBitmap;
  // The centres (utils::PointObject), the list scripts reach by name: made
  // anew by start, never null; draw passes over entries that are no points.
  core::Ref<core::Array> bubblePositions = core::make<core::Array>();
  int32_t screenWidth = 0;
  int32_t screenHeight = 0;

  void start() override;
  void cleanup() override;
  void draw(core::Object* graphics) override;

 private:
  BubblesTransition() = default;  // by-name empty instances
};

}  // namespace com::tessary::graphics::transitions
