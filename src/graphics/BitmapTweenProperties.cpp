#include "graphics/BitmapTweenProperties.h"

#include "core/ClassBuilder.h"
#include "graphics/BitmapWrapper.h"
#include "utils/motion/TweenManager.h"

namespace com::tessary::graphics {

DD_DEFINE_CLASS(BitmapTweenProperties, "com.tessary.graphics.BitmapTweenProperties")

namespace um = utils::motion;

namespace {
// An update callback that calls back into the properties object; it holds a
// plain pointer, which lives as long as the tweens it is set on.
core::Ref<core::Function> callback(BitmapTweenProperties* self, void (BitmapTweenProperties::*fn)()) {
  return core::Function::make([self, fn](core::Args) {
    (self->*fn)();
    return core::Dynamic();
  });
}
}  // namespace

BitmapTweenProperties::BitmapTweenProperties(BitmapWrapper* wrapper) : bmp(wrapper) {
  xy = core::make<um::TweenFloat2>();
  xy->doOnUpdate(callback(this, &BitmapTweenProperties::onUpdateXY));
  angle = core::make<um::TweenFloat>();
  angle->doOnUpdate(callback(this, &BitmapTweenProperties::onUpdateAngle));
  alpha = core::make<um::TweenFloat>();
  alpha->doOnUpdate(callback(this, &BitmapTweenProperties::onUpdateAlpha));
  scaleXY = core::make<um::TweenFloat2>();
  scaleXY->doOnUpdate(callback(this, &BitmapTweenProperties::onUpdateScaleXY));
}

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
  for (core::Ref<um::TweenObject> t : {core::Ref<um::TweenObject>(xy), core::Ref<um::TweenObject>(angle),
                                       core::Ref<um::TweenObject>(alpha), core::Ref<um::TweenObject>(scaleXY)})
    if (t->active) um::TweenManager::cancel(t);
}

void BitmapTweenProperties::onUpdateXY() {
  if (!bmp) return;
  bmp->set_imgX(xy->value1);
  bmp->set_imgY(xy->value2);
}

void BitmapTweenProperties::onUpdateAngle() {
  if (bmp) bmp->setRotation(angle->value);
}

void BitmapTweenProperties::onUpdateAlpha() {
  if (bmp) bmp->setAlpha(alpha->value);
}

void BitmapTweenProperties::onUpdateScaleXY() {
  if (!bmp) return;
  bmp->setScaleX(scaleXY->value1);
  bmp->setScaleY(scaleXY->value2);
}

void BitmapTweenProperties::registerClass() {
  using P = BitmapTweenProperties;
  core::ClassBuilder<P>(staticClass())
      .constructor([](core::Args a) -> core::Ref<core::Object> {
        return core::make<P>(core::arg(a, 0).as<BitmapWrapper>());
      })
      .field("xy", &P::xy)
      .field("angle", &P::angle)
      .field("alpha", &P::alpha)
      .field("scaleXY", &P::scaleXY)
      .field("bmp", &P::bmp, true)
      .method("pause", &P::pause)
      .method("unpause", &P::unpause)
      .method("cancel", &P::cancel)
      .method("onUpdateXY", &P::onUpdateXY)
      .method("onUpdateAngle", &P::onUpdateAngle)
      .method("onUpdateAlpha", &P::onUpdateAlpha)
      .method("onUpdateScaleXY", &P::onUpdateScaleXY);
}

}  // namespace com::tessary::graphics
