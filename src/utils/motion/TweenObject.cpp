#include "utils/motion/TweenObject.h"

#include "core/ClassBuilder.h"
#include "utils/motion/Easing.h"
#include "utils/motion/TweenManager.h"

namespace com::tessary::utils::motion {

DD_DEFINE_CLASS(TweenObject, "com.tessary.utils.motion.TweenObject")

void TweenObject::registerClass() {
  core::ClassBuilder<TweenObject>(staticClass())
      .ctor<>()
      // Every step reads the curve: a write of null (or of no curve) makes
      // it linear, as a run started without one is.
      .computed(
          "easing", [](const TweenObject& t) { return t.easing; },
          [](TweenObject& t, core::Ref<EasingFunction> curve) { t.easing = curve ? std::move(curve) : Easing::linear; })
      .field("time", &TweenObject::time)
      .field("duration", &TweenObject::duration)
      .field("active", &TweenObject::active)
      .field("paused", &TweenObject::paused)
      .field("updated", &TweenObject::updated)
      .field("finished", &TweenObject::finished)
      .field("onUpdate", &TweenObject::onUpdate)
      .field("onComplete", &TweenObject::onComplete)
      .method("_tween", &TweenObject::_tween)
      .method("update", &TweenObject::update)
      .method("updateValue", &TweenObject::updateValue)
      .method("doOnUpdate", &TweenObject::doOnUpdate)
      .method("doOnComplete", &TweenObject::doOnComplete);
}

void TweenObject::_tween(core::Ref<EasingFunction> curve, int32_t ms) {
  easing = curve ? std::move(curve) : Easing::linear;
  duration = ms;
  // A tween already in the manager's list keeps its one entry, also when it
  // is restarted from its own completion callback.
  if (!TweenManager::isListed(*this)) TweenManager::markActive(core::Ref<TweenObject>(this));
  time = 0;
  active = true;
  paused = false;
  updated = false;
  finished = false;
  if (duration == 0) {
    duration = 1;
    TweenManager::finish(core::Ref<TweenObject>(this));
  }
}

void TweenObject::updateValue() {}

core::Ref<TweenObject> TweenObject::doOnUpdate(core::Ref<core::Function> callback) {
  onUpdate = std::move(callback);
  return core::Ref<TweenObject>(this);
}

core::Ref<TweenObject> TweenObject::doOnComplete(core::Ref<core::Function> callback) {
  onComplete = std::move(callback);
  return core::Ref<TweenObject>(this);
}

}  // namespace com::tessary::utils::motion
