#pragma once
// A picture of the old screen, taken in start, fades out over the new scene.
// Drawing into an image skips the post-processing passes, so the picture is
// the unprocessed screen and the passes process it with the frame. Owns the
// picture, the shape that shows it and its alpha tween; refers to the display
// object it was given until cleanup.

#include "graphics/transitions/Transition.h"

namespace platform::display {
class BitmapData;
class Shape;
class Sprite;
}  // namespace platform::display
namespace com::tessary::utils::motion {
class TweenFloat;
}

namespace com::tessary::graphics::transitions {

class CrossfadeTransition : public Transition {
  DD_OBJECT(CrossfadeTransition)
 public:
  CrossfadeTransition(core::Ref<platform::display::Sprite> oldImg, double duration);
  ~CrossfadeTransition() override;

  core::Ref<platform::display::Sprite> oldImg;
  core::Ref<platform::display::BitmapData> bitmap;
  core::Ref<platform::display::Shape> rect;
  core::Ref<utils::motion::TweenFloat> rectAlpha;

  void start() override;
  void cleanup() override;
  void update(double elapsed) override;
  // Nothing: the new scene shows through the fading picture by itself.
  void draw(core::Object* graphics) override { (void)graphics; }

 private:
  CrossfadeTransition() = default;  // by-name empty instances
};

}  // namespace com::tessary::graphics::transitions
