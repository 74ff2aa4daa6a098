/*
 * Runs a chain of timed steps: init makes the actor transparent at once, and fadeIn, 300 ms later,
 * starts the slow fade and sets the timers for the sound and the scene switch.
 */
#include "scripts/ActorEvents_78.h"

#include "behavior/Script.h"
#include "behavior/TimedTask.h"
#include "models/Actor.h"
#include "scripts/ScriptSupport.h"
#include "utils/motion/Easing.h"

namespace scripts {

using com::tessary::utils::motion::Easing;

DD_DEFINE_ACTOR_SCRIPT(ActorEvents_78)

void ActorEvents_78::declare(Declaration<Self>&) {}

void ActorEvents_78::init() {
  actor->makeAlwaysSimulate(true);
  actor->fadeTo(0, 0, com::tessary::utils::motion::Easing::linear);
  runLater(300, bindListener(this, &Self::fadeIn), &*actor);
}

void ActorEvents_78::fadeIn(core::Args) {
  actor->fadeTo(1, 2, com::tessary::utils::motion::Easing::linear);
  // Both delays count from fadeIn, so the sound comes at 300 + 2000 = 2300 ms.
  runLater(2000, bindListener(this, &Self::sound), &*actor);
  runLater(3000, bindListener(this, &Self::toTitle), &*actor);
}

void ActorEvents_78::sound(core::Args) {
  playSound(getSound(60));
}

void ActorEvents_78::toTitle(core::Args) {
  switchScene(sceneIdOfEntry(3), createFadeOut(0.3, 255), createFadeIn(0.3, 255));
}

}  // namespace scripts
