/*
 * Launches the actor upwards with a random sideways drift and starts its fade, then leaves the
 * rest to two timers: one speeds it up every 100 ms, the other recycles it after 1000 ms.
 */
#include "scripts/ActorEvents_75.h"

#include "behavior/Script.h"
#include "behavior/TimedTask.h"
#include "models/Actor.h"
#include "scripts/ScriptSupport.h"
#include "utils/motion/Easing.h"

namespace scripts {

DD_DEFINE_ACTOR_SCRIPT(ActorEvents_75)

void ActorEvents_75::declare(Declaration<Self>&) {}

void ActorEvents_75::init() {
  actor->setYVelocity(randomInt(-5, -2));
  actor->setXVelocity(randomInt(-3, 3));
  actor->fadeTo(0, 1, com::tessary::utils::motion::Easing::linear);
  runLater(1000, bindListener(this, &Self::recycle), &*actor);
  runPeriodically(100, bindListener(this, &Self::rise), &*actor);
}

void ActorEvents_75::recycle(core::Args) {
  recycleActor(actor);
}

void ActorEvents_75::rise(core::Args) {
  // Up is negative, so -3 becomes -5, then -7.
  if (enabled(*this)) actor->setYVelocity(actor->getYVelocity() - 2);
}

}  // namespace scripts
