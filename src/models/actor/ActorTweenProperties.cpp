/*
 * Creates the four tweens of an actor and acts on them as one. pause and unpause set a flag on
 * each tween whether it runs or not, while cancel goes through TweenManager and only for active
 * ones. One loop can serve both tween classes because they share the base TweenObject.
 */
#include "models/actor/ActorTweenProperties.h"

#include "core/ClassBuilder.h"
#include "utils/motion/TweenManager.h"

namespace com::tessary::models::actor {

DD_DEFINE_CLASS(ActorTweenProperties, "com.tessary.models.actor.ActorTweenProperties")

using utils::motion::TweenObject;

ActorTweenProperties::ActorTweenProperties()
    : xy(core::make<utils::motion::TweenFloat2>()),
      angle(core::make<utils::motion::TweenFloat>()),
      alpha(core::make<utils::motion::TweenFloat>()),
      realScaleXY(core::make<utils::motion::TweenFloat2>()) {}

void ActorTweenProperties::pause() {
  // The casts give the braced list a single element type, which it could not deduce from two
  // different pointer classes.
  for (TweenObject* t : {static_cast<TweenObject*>(xy.get()), static_cast<TweenObject*>(angle.get()),
                         static_cast<TweenObject*>(alpha.get()), static_cast<TweenObject*>(realScaleXY.get())})
    if (t) t->paused = true;
}

void ActorTweenProperties::unpause() {
  for (TweenObject* t : {static_cast<TweenObject*>(xy.get()), static_cast<TweenObject*>(angle.get()),
                         static_cast<TweenObject*>(alpha.get()), static_cast<TweenObject*>(realScaleXY.get())})
    if (t) t->paused = false;
}

void ActorTweenProperties::cancel() {
  // The manager gets a counted reference of its own; the member still holds the tween, so
  // cancelling does not destroy it.
  for (TweenObject* t : {static_cast<TweenObject*>(xy.get()), static_cast<TweenObject*>(angle.get()),
                         static_cast<TweenObject*>(alpha.get()), static_cast<TweenObject*>(realScaleXY.get())})
    if (t && t->active) utils::motion::TweenManager::cancel(core::Ref<TweenObject>(t));
}

void ActorTweenProperties::registerClass() {
  using P = ActorTweenProperties;
  core::ClassBuilder<P>(staticClass())
      .ctor<>()
      .keptField("xy", &P::xy)
      .keptField("angle", &P::angle)
      .keptField("alpha", &P::alpha)
      .keptField("realScaleXY", &P::realScaleXY)
      .method("pause", &ActorTweenProperties::pause)
      .method("unpause", &ActorTweenProperties::unpause)
      .method("cancel", &ActorTweenProperties::cancel);
}

}  // namespace com::tessary::models::actor
