/*
 * Places a bitmap inside a sprite so that scripts can position it in game units and turn or scale
 * it about a chosen origin. The logical position (imgX, imgY) and the origin are stored unscaled,
 * and the sprite's pixel position is derived from them, the asset scale and the parent's anchor. A
 * change of asset scale therefore only needs the same sums done again. Tweens are created on first
 * use and write back through the setters here.
 */
#include "graphics/BitmapWrapper.h"

#include "core/ClassBuilder.h"
#include "engine/Engine.h"
#include "graphics/BitmapTweenProperties.h"
#include "utils/Utils.h"

namespace com::tessary::graphics {

DD_DEFINE_CLASS(BitmapWrapper, "com.tessary.graphics.BitmapWrapper")

namespace pd = platform::display;

// The anchor starts as the shared zero point, never null, because the placement methods read it
// without a check. A null image is allowed and leaves the wrapper without a child.
BitmapWrapper::BitmapWrapper(core::Ref<pd::Bitmap> image) : cacheParentAnchor(utils::Utils::zero) {
  img = std::move(image);
  offsetX = 0;
  offsetY = 0;
  if (img) addChild(img);
}

// The link is cleared first, so a tween set kept alive elsewhere already finds no wrapper while
// its tweens are being cancelled.
BitmapWrapper::~BitmapWrapper() {
  if (link_) link_->detach();
  if (tweenProps) tweenProps->cancel();
}

const core::Ref<utils::motion::OwnerLink<BitmapWrapper>>& BitmapWrapper::link() {
  if (!link_) link_ = core::make<utils::motion::OwnerLink<BitmapWrapper>>(this);
  return link_;
}

// With offsetX 10, x 5, a scale of 2 and an anchor x of 4 the sprite lands at (10 + 5) * 2 - 4 =
// 26, while imgX keeps the unscaled 5.
double BitmapWrapper::set_imgX(double x) {
  setX((offsetX + x) * Engine::SCALE - cacheParentAnchor->x);
  imgX = x;
  return x;
}

double BitmapWrapper::set_imgY(double y) {
  setY((offsetY + y) * Engine::SCALE - cacheParentAnchor->y);
  imgY = y;
  return y;
}

bool BitmapWrapper::set_smoothing(bool on) {
  if (img) img->setSmoothing(on);
  return on;
}

bool BitmapWrapper::get_smoothing() const { return img && img->smoothing(); }

// The sprite moves by the change of origin and the image moves back by as much: going from 0 to 10
// at scale 2 shifts the sprite by +20 and puts the image at -20. The sprite has to move before
// offsetX and offsetY are overwritten, since the shift is taken from their old values.
void BitmapWrapper::setOrigin(double ox, double oy) {
  setX(x() + (ox - offsetX) * Engine::SCALE);
  setY(y() + (oy - offsetY) * Engine::SCALE);
  offsetX = ox;
  offsetY = oy;
  if (img) {
    img->setX(-(ox * Engine::SCALE));
    img->setY(-(oy * Engine::SCALE));
  }
}

// Needed after the anchor or the offsets are written directly, because those writes do not move
// the sprite.
void BitmapWrapper::updatePosition() {
  setX((offsetX + imgX) * Engine::SCALE - cacheParentAnchor->x);
  setY((offsetY + imgY) * Engine::SCALE - cacheParentAnchor->y);
}

void BitmapWrapper::updateScale() {
  updatePosition();
  // The image's offset inside the wrapper follows the new scale too, so the
  // image keeps its place on screen.
  if (img) {
    img->setX(-(offsetX * Engine::SCALE));
    img->setY(-(offsetY * Engine::SCALE));
  }
}

const core::Ref<BitmapTweenProperties>& BitmapWrapper::get_tweenProps() {
  // The set gets a plain pointer and keeps only the link, so wrapper and tween set do not keep
  // each other alive.
  if (!tweenProps) tweenProps = core::make<BitmapTweenProperties>(this);
  return tweenProps;
}

void BitmapWrapper::registerClass() {
  using W = BitmapWrapper;
  core::ClassBuilder<W>(staticClass())
      .parent<pd::Sprite>()
      .implements(EngineScaleUpdateListener::CLASS_PATH)
      .constructor([](core::Args a) -> core::Ref<core::Object> {
        return core::make<W>(core::arg(a, 0).asRef<pd::Bitmap>());
      })
      .field("img", &W::img)
      .field("offsetX", &W::offsetX)
      .field("offsetY", &W::offsetY)
      // Shared with the parent, so a point object is kept as it is; a
      // platform point is taken by its value, and anything else (null
      // included) leaves the anchor as it was: every placement reads it.
      .computed(
          "cacheParentAnchor", [](const W& o) { return core::Dynamic(o.cacheParentAnchor); },
          [](W& o, const core::Dynamic& v) {
            if (auto anchor = utils::PointObject::from(v)) o.cacheParentAnchor = std::move(anchor);
          })
      .property("imgX", &W::get_imgX, &W::set_imgX)
      .property("imgY", &W::get_imgY, &W::set_imgY)
      .property("smoothing", &W::get_smoothing, &W::set_smoothing)
      .property("tweenProps", [](const W& w) { return const_cast<W&>(w).get_tweenProps(); })
      .method("set_imgX", &W::set_imgX)
      .method("get_imgX", &W::get_imgX)
      .method("set_imgY", &W::set_imgY)
      .method("get_imgY", &W::get_imgY)
      .method("set_smoothing", &W::set_smoothing)
      .method("get_smoothing", &W::get_smoothing)
      .method("setOrigin", &W::setOrigin)
      .method("updatePosition", &W::updatePosition)
      .method("updateScale", &W::updateScale)
      .method("get_tweenProps", &W::get_tweenProps);
}

}  // namespace com::tessary::graphics
