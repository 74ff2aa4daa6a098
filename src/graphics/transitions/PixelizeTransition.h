#pragma once
// The scene redrawn every frame as a mosaic of square blocks whose size runs
// from beginPixelSize to endPixelSize (truncated; below 2 the scene shows
// unpixelated). Each block takes the colour of one scene pixel near its
// centre; the grid overhangs the screen by less than a block, evenly on both
// sides. The scene is drawn at one pixel per block (srcImg) and magnified
// into the shown picture (displayImg). Owns both images, the bitmap on the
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
};

}  // namespace com::tessary::graphics::transitions
