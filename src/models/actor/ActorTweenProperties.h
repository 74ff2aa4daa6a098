#pragma once
// The four tweened values through which an actor is moved, turned, faded and
// scaled over time: xy (the collision box corner), angle (degrees), alpha and
// realScaleXY. Pauses, resumes and cancels them together. Owns its tweens; the
// actor binds their update callbacks.

#include "utils/motion/TweenFloat.h"
#include "utils/motion/TweenFloat2.h"

namespace com::tessary::models::actor {

class ActorTweenProperties : public core::Object {
  DD_OBJECT(ActorTweenProperties)

 public:
  ActorTweenProperties();

  core::Ref<utils::motion::TweenFloat2> xy;
  core::Ref<utils::motion::TweenFloat> angle;
  core::Ref<utils::motion::TweenFloat> alpha;
  core::Ref<utils::motion::TweenFloat2> realScaleXY;

  void pause();
  void unpause();
  // Takes each running tween off the tween manager's list; inactive ones are
  // left alone.
  void cancel();
};

}  // namespace com::tessary::models::actor
