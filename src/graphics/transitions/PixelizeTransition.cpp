#include "graphics/transitions/PixelizeTransition.h"

#include <algorithm>
#include <cmath>

#include "core/ClassBuilder.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "utils/motion/Easing.h"
#include "utils/motion/TweenFloat.h"

namespace com::tessary::graphics::transitions {

namespace pd = platform::display;
using utils::motion::TweenFloat;

DD_DEFINE_CLASS(PixelizeTransition, "com.tessary.graphics.transitions.PixelizeTransition")

PixelizeTransition::PixelizeTransition(double duration, int32_t begin, int32_t end)
    : Transition(duration), beginPixelSize(begin), endPixelSize(end) {}

PixelizeTransition::~PixelizeTransition() {
  cancel(pixelSizeTween.get());
}

void PixelizeTransition::start() {
  active = true;
  srcImg = newScreenImage();
  displayImg = newScreenImage();
  pixelRect = {0, 0, 0, 0};
  if (displayBitmap) hide(displayBitmap);
  displayBitmap = core::make<pd::Bitmap>(displayImg);
  show(displayBitmap);
  cancel(pixelSizeTween.get());
  pixelSizeTween = core::make<TweenFloat>();
  // Attached before the run starts, so a run shorter than a millisecond
  // (which ends inside its own start) completes the pixelize too.
  pixelSizeTween->doOnComplete(stopCallback());
  pixelSizeTween->tween(beginPixelSize, endPixelSize, utils::motion::Easing::linear,
                        core::truncToInt(duration * 1000));
}

void PixelizeTransition::draw(core::Object*) {
  if (!pixelSizeTween || !srcImg || !displayImg) return;
  const int32_t a = core::truncToInt(pixelSizeTween->value);
  // A block of one pixel (or, set by name, less) is the scene itself.
  if (a <= 1) {
    drawScene(*displayImg);
    return;
  }
  drawScene(*srcImg);
  pixelize(a);
}

void PixelizeTransition::pixelize(int32_t a) {
  const double w = screenW();
  const double h = screenH();
  c = core::truncToInt(std::ceil(w / a));
  r = core::truncToInt(std::ceil(h / a));
  xOverflow = core::truncToInt(static_cast<double>(a) * c - w);
  yOverflow = core::truncToInt(static_cast<double>(a) * r - h);
  pixelRect.x = -xOverflow * 0.5;
  pixelRect.y = -yOverflow * 0.5;
  pixelRect.width = a;
  pixelRect.height = a;
  halfSize = core::truncToInt(a * 0.5);

  // One read-back of the scene, then the blocks written row by row straight
  // into the display image's store: the same pixels as a write per pixel of
  // every block, clipped to the image, in one version change.
  const std::vector<uint32_t>& src = srcImg->data();
  const int sw = srcImg->width();
  const int sh = srcImg->height();
  displayImg->lock();
  std::vector<uint32_t>& dst = displayImg->mutableData();
  const int dw = displayImg->width();
  const int dh = displayImg->height();
  const bool opaque = !displayImg->transparent();
  for (int32_t row = 0; row < r; ++row) {
    const int y0 = std::max(0, core::truncToInt(pixelRect.y));
    const int y1 = std::min(dh, core::truncToInt(pixelRect.y + pixelRect.height));
    const int sy = core::truncToInt(halfSize + pixelRect.y);
    for (int32_t col = 0; col < c; ++col) {
      const int sx = core::truncToInt(halfSize + pixelRect.x);
      uint32_t color = sx >= 0 && sy >= 0 && sx < sw && sy < sh ? src[static_cast<size_t>(sy) * sw + sx] : 0;
      if (opaque) color |= 0xFF000000u;
      const int x0 = std::max(0, core::truncToInt(pixelRect.x));
      const int x1 = std::min(dw, core::truncToInt(pixelRect.x + pixelRect.width));
      if (x0 < x1)
        for (int y = y0; y < y1; ++y)
          std::fill(dst.begin() + static_cast<ptrdiff_t>(y) * dw + x0,
                    dst.begin() + static_cast<ptrdiff_t>(y) * dw + x1, color);
      pixelRect.x += a;
    }
    pixelRect.x = -xOverflow * 0.5;
    pixelRect.y += a;
  }
  displayImg->unlock();
}

void PixelizeTransition::cleanup() {
  if (displayBitmap) hide(displayBitmap);
}

void PixelizeTransition::registerClass() {
  core::ClassBuilder<PixelizeTransition>(staticClass())
      .parent<Transition>()
      .ctor<double, int32_t, int32_t>()
      .emptyConstructor([] { return core::Ref<core::Object>(new PixelizeTransition()); })
      .field("pixelSizeTween", &PixelizeTransition::pixelSizeTween)
      .field("beginPixelSize", &PixelizeTransition::beginPixelSize)
      .field("endPixelSize", &PixelizeTransition::endPixelSize)
      .field("srcImg", &PixelizeTransition::srcImg)
      .field("displayImg", &PixelizeTransition::displayImg)
      .field("displayBitmap", &PixelizeTransition::displayBitmap)
      .field("c", &PixelizeTransition::c)
      .field("r", &PixelizeTransition::r)
      .field("xOverflow", &PixelizeTransition::xOverflow)
      .field("yOverflow", &PixelizeTransition::yOverflow)
      .field("halfSize", &PixelizeTransition::halfSize);
}

}  // namespace com::tessary::graphics::transitions
