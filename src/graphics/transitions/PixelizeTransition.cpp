#include "graphics/transitions/PixelizeTransition.h"

#include <algorithm>
#include <cmath>

#include "core/ClassBuilder.h"
#include "engine/Engine.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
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
  // Opaque images: the scene is drawn over opaque white, so every pixel has
  // alpha 1 anyway, and opaque images are copied and shown without blending.
  // The samples hold one pixel per block, enough for the finest grid
  // (blocks of 2).
  const double w = screenW(), h = screenH();
  samples_ =
      pd::BitmapData::create(core::truncToInt(std::ceil(w / 2)), core::truncToInt(std::ceil(h / 2)), false);
  srcImg = nullptr;
  started_ = true;
  sourceMade_ = false;
  blocksSincePainted_ = false;
  displayImg = pd::BitmapData::create(core::truncToInt(w), core::truncToInt(h), false);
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
  if (!pixelSizeTween || !samples_ || !displayImg) return;
  const int32_t a = core::truncToInt(pixelSizeTween->value);
  // A block of one pixel (or, set by name, less) is the scene itself.
  if (a <= 1) {
    drawScene(*displayImg);
    return;
  }
  pixelize(a);
}

void PixelizeTransition::pixelize(int32_t a) {
  const double w = screenW();
  const double h = screenH();
  c = core::truncToInt(std::ceil(w / a));
  r = core::truncToInt(std::ceil(h / a));
  xOverflow = core::truncToInt(static_cast<double>(a) * c - w);
  yOverflow = core::truncToInt(static_cast<double>(a) * r - h);
  // The grid's first block; block (i, j) lies a·i and a·j past it.
  pixelRect.x = -xOverflow * 0.5;
  pixelRect.y = -yOverflow * 0.5;
  pixelRect.width = a;
  pixelRect.height = a;
  halfSize = core::truncToInt(a * 0.5);

  // Each block shows the scene pixel halfSize past its corner (truncated).
  // The overhang is below one block, so halfSize + pixelRect.x is at least 0
  // and block (i, j) samples (sx + a·i, sy + a·j). The scene is drawn once at
  // one pixel per block, exactly those samples, into the top-left c × r of
  // the samples.
  const int sx = core::truncToInt(halfSize + pixelRect.x);
  const int sy = core::truncToInt(halfSize + pixelRect.y);
  if (Engine* e = Engine::engine.get()) {
    if (e->colorLayer) samples_->drawSampled(*e->colorLayer, sx, sy, a, c, r);
    if (e->master) samples_->drawSampled(*e->master, sx, sy, a, c, r);
  }
  blocksSincePainted_ = true;
  // Then magnified a times, unsmoothed, over the whole of displayImg: block
  // (i, j) covers the pixels from (x0 + a·i, y0 + a·j), where (x0, y0) is the
  // first block's corner rounded down, as truncating each block's corner
  // (clipped to the image) gives.
  const platform::geom::Matrix blocks(a, 0, 0, a, std::floor(pixelRect.x), std::floor(pixelRect.y));
  displayImg->draw(*samples_, &blocks);
  // Where a walk of the grid block by block, row after row, leaves the
  // rectangle: at the start of the row below the last.
  pixelRect.y += static_cast<double>(a) * r;
}

void PixelizeTransition::paintSource(bool make) {
  if (make && started_ && !sourceMade_) {
    sourceMade_ = true;
    srcImg = newScreenImage();
  }
  if (!sourceMade_ || !blocksSincePainted_) return;
  blocksSincePainted_ = false;
  if (srcImg) drawScene(*srcImg);
}

bool PixelizeTransition::coversScreen() const {
  if (!active || !displayBitmap || !displayImg || displayBitmap->bitmapData() != displayImg) return false;
  if (!shownUnaltered(*displayBitmap) || displayBitmap->x() != 0 || displayBitmap->y() != 0) return false;
  // A screen of a fractional size leaves a part column or row past the image.
  return displayImg->width() >= screenW() && displayImg->height() >= screenH();
}

void PixelizeTransition::cleanup() {
  // The picture shows the scene of the last blocks drawn, as it would had
  // every frame painted it; the scene is torn down next, so a picture first
  // read after this is made and painted now when blocks were drawn since the
  // last paint (a run without blocks, or painted already, costs nothing).
  paintSource(blocksSincePainted_);
  blocksSincePainted_ = false;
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
      // Reading the scene's picture paints it with the scene of the blocks
      // drawn since.
      .computed(
          "srcImg",
          [](const PixelizeTransition& t) {
            auto& self = const_cast<PixelizeTransition&>(t);
            self.paintSource(true);
            return self.srcImg;
          },
          [](PixelizeTransition& t, core::Ref<pd::BitmapData> image) {
            t.paintSource(true);
            t.srcImg = std::move(image);
          })
      .field("displayImg", &PixelizeTransition::displayImg)
      .field("displayBitmap", &PixelizeTransition::displayBitmap)
      .field("c", &PixelizeTransition::c)
      .field("r", &PixelizeTransition::r)
      .field("xOverflow", &PixelizeTransition::xOverflow)
      .field("yOverflow", &PixelizeTransition::yOverflow)
      .valueField("pixelRect", &PixelizeTransition::pixelRect)
      .field("halfSize", &PixelizeTransition::halfSize);
}

}  // namespace com::tessary::graphics::transitions
