/*
 * Gives a wrapper's position, rotation, alpha and scale a tween each and copies a tween's value
 * onto the wrapper when that tween reports an update. The callbacks reach this object through its
 * own link, and this object reaches the wrapper through the wrapper's link, so a tween that
 * outlives either one changes nothing. Pausing and cancelling act on the four tweens together.
 */
#include "graphics/BitmapTweenProperties.h"

#include "core/ClassBuilder.h"
#include "graphics/BitmapWrapper.h"
#include "utils/motion/TweenManager.h"

namespace com::tessary::graphics {

DD_DEFINE_CLASS(BitmapTweenProperties, "com.tessary.graphics.BitmapTweenProperties")

namespace um = utils::motion;

// The self link has to exist before the body runs, because each callback is built from it. A null
// wrapper is accepted: bmp() then returns null and the update methods do nothing.
BitmapTweenProperties::BitmapTweenProperties(BitmapWrapper* wrapper)
    : wrapper_(wrapper ? wrapper->link() : nullptr), self_(core::make<um::OwnerLink<BitmapTweenProperties>>(this)) {
  xy = core::make<um::TweenFloat2>();
  xy->doOnUpdate(um::linkedCallback(self_, &BitmapTweenProperties::onUpdateXY));
  angle = core::make<um::TweenFloat>();
  angle->doOnUpdate(um::linkedCallback(self_, &BitmapTweenProperties::onUpdateAngle));
  alpha = core::make<um::TweenFloat>();
  alpha->doOnUpdate(um::linkedCallback(self_, &BitmapTweenProperties::onUpdateAlpha));
  scaleXY = core::make<um::TweenFloat2>();
  scaleXY->doOnUpdate(um::linkedCallback(self_, &BitmapTweenProperties::onUpdateScaleXY));
}

// A script may still hold a tween after this object is gone; detaching the link keeps that tween's
// callback from reaching a destroyed object.
BitmapTweenProperties::~BitmapTweenProperties() { self_->detach(); }

void BitmapTweenProperties::pause() {
  xy->paused = true;
  angle->paused = true;
  alpha->paused = true;
  scaleXY->paused = true;
}

void BitmapTweenProperties::unpause() {
  xy->paused = false;
  angle->paused = false;
  alpha->paused = false;
  scaleXY->paused = false;
}

void BitmapTweenProperties::cancel() {
  // The list holds its own references, converted to the common base class so that both tween types
  // fit in one loop.
  for (core::Ref<um::TweenObject> t : {core::Ref<um::TweenObject>(xy), core::Ref<um::TweenObject>(angle),
                                       core::Ref<um::TweenObject>(alpha), core::Ref<um::TweenObject>(scaleXY)})
    if (t->active) um::TweenManager::cancel(t);
}

void BitmapTweenProperties::onUpdateXY() {
  BitmapWrapper* w = bmp();
  if (!w) return;
  // Goes through the setters because they also recompute the sprite's position from the origin,
  // the asset scale and the anchor; writing the fields alone would not move it.
  w->set_imgX(xy->value1);
  w->set_imgY(xy->value2);
}

void BitmapTweenProperties::onUpdateAngle() {
  if (BitmapWrapper* w = bmp()) w->setRotation(angle->value);
}

void BitmapTweenProperties::onUpdateAlpha() {
  if (BitmapWrapper* w = bmp()) w->setAlpha(alpha->value);
}

void BitmapTweenProperties::onUpdateScaleXY() {
  BitmapWrapper* w = bmp();
  if (!w) return;
  w->setScaleX(scaleXY->value1);
  w->setScaleY(scaleXY->value2);
}

void BitmapTweenProperties::registerClass() {
  using P = BitmapTweenProperties;
  core::ClassBuilder<P>(staticClass())
      .constructor([](core::Args a) -> core::Ref<core::Object> {
        return core::make<P>(core::arg(a, 0).as<BitmapWrapper>());
      })
      .keptField("xy", &P::xy)
      .keptField("angle", &P::angle)
      .keptField("alpha", &P::alpha)
      .keptField("scaleXY", &P::scaleXY)
      .computed("bmp", [](const P& p) { return core::Ref<BitmapWrapper>(p.bmp()); })
      .method("pause", &P::pause)
      .method("unpause", &P::unpause)
      .method("cancel", &P::cancel)
      .method("onUpdateXY", &P::onUpdateXY)
      .method("onUpdateAngle", &P::onUpdateAngle)
      .method("onUpdateAlpha", &P::onUpdateAlpha)
      .method("onUpdateScaleXY", &P::onUpdateScaleXY);
}

}  // namespace com::tessary::graphics
