#pragma once
// The scene redrawn every frame as a mosaic of square blocks whose size runs
// from beginPixelSize to endPixelSize (truncated; below 2 the scene shows
// unpixelated). Each block takes the colour of one scene pixel near its
// centre; the grid overhangs the screen by less than a block, evenly on both
// sides. The scene is drawn at one pixel per block and magnified into the
// shown picture (displayImg); the scene's whole picture (srcImg) is painted
// only for a script that reads it by name. Owns the images, the bitmap on the
// transition layer and the tween.

#include "graphics/transitions/Transition.h"
#include "platform/geom/Rectangle.h"

namespace platform::display {
class Bitmap;
class BitmapData;
}  // namespace platform::display
namespace com::tessary::utils::motion {
class TweenFloat;
}

namespace com::tessary::graphics::transitions {

class PixelizeTransition : public Transition {
  DD_OBJECT(PixelizeTransition)
 public:
  PixelizeTransition(double duration, int32_t beginPixelSize, int32_t endPixelSize);
  ~PixelizeTransition() override;

  core::Ref<utils::motion::TweenFloat> pixelSizeTween;
  int32_t beginPixelSize = 0;
  int32_t endPixelSize = 0;
  // The scene's picture, screen-sized, made at a script's first read or
  // write of it by name in a run, or at cleanup, and painted then when blocks
  // were drawn since: a frame does not pay for a picture nothing looks at.
  core::Ref<platform::display::BitmapData> srcImg;
  core::Ref<platform::display::BitmapData> displayImg;
  core::Ref<platform::display::Bitmap> displayBitmap;
  int32_t c = 0;
  int32_t r = 0;
  int32_t xOverflow = 0;
  int32_t yOverflow = 0;
  platform::geom::Rectangle pixelRect;
  int32_t halfSize = 0;

  void start() override;
  void cleanup() override;
  void draw(core::Object* graphics) override;
  // While its picture is shown as it is: every draw fills the whole of the
  // opaque, screen-sized displayImg.
  bool coversScreen() const override;

 private:
  PixelizeTransition() = default;  // by-name empty instances
  // Fills displayImg with blocks of a by a pixels of the scene's samples.
  void pixelize(int32_t a);
  // srcImg as a script reads it: made for the run, then painted with the
  // scene when blocks were drawn since it last was.
  void paintSource(bool make);
  // One pixel per block of the finest grid (blocks of 2).
  core::Ref<platform::display::BitmapData> samples_;
  bool started_ = false;
  bool sourceMade_ = false;
  bool blocksSincePainted_ = false;
};

}  // namespace com::tessary::graphics::transitions
