/*
 * Repeats a short hop on a periodic task. Each hop starts the rise and queues two delayed steps,
 * which change the animation and bring the actor home.
 */
#include "scripts/ActorEvents_35.h"

#include "behavior/Script.h"
#include "behavior/TimedTask.h"
#include "models/Actor.h"
#include "scripts/ScriptSupport.h"
#include "utils/motion/Easing.h"

namespace scripts {

using com::tessary::utils::motion::Easing;

DD_DEFINE_ACTOR_SCRIPT(ActorEvents_35)

void ActorEvents_35::declare(Declaration<Self>& d) {
  d.attr("xx", &Self::_xx, 0.0).attr("yy", &Self::_yy, 0.0);
}

void ActorEvents_35::init() {
  _xx = actor->getX();
  _yy = actor->getY();
  // The interval is drawn once here, so an actor keeps the same period for its lifetime.
  runPeriodically(randomInt(5, 8) * 1000, bindListener(this, &Self::hop), &*actor);
}

void ActorEvents_35::hop(core::Args) {
  if (!enabled(*this)) return;
  actor->moveBy(0, -25, 0.3, com::tessary::utils::motion::Easing::linear);
  // Matches the 0.3 second rise, so the animation changes at the top.
  runLater(300, bindListener(this, &Self::top), &*actor);
  runLater(700, bindListener(this, &Self::land), &*actor);
}

void ActorEvents_35::top(core::Args) {
  actor->setAnimation("Animation 1");
}

void ActorEvents_35::land(core::Args) {
  actor->setAnimation("Animation 0");
  // Moves to the stored position rather than down by 25, so errors cannot add up over many hops.
  actor->moveTo(_xx, _yy, 0.3, com::tessary::utils::motion::Easing::linear);
}

}  // namespace scripts
