/*
 * Moves an arrow to and fro and switches the scene when a member of actor group 0 touches it. The
 * side of the scene it stands on, decided in init, fixes both the direction of its movement and
 * whether the level number goes up or down. A periodic task alternates the movement, while the
 * collision listener handles the exit.
 */
#include "scripts/ActorEvents_51.h"

#include "behavior/Script.h"
#include "behavior/TimedTask.h"
#include "engine/Engine.h"
#include "models/Actor.h"
#include "models/actor/Collision.h"
#include "scripts/ScriptSupport.h"
#include "utils/motion/Easing.h"

namespace scripts {

using com::tessary::Engine;
using com::tessary::models::actor::Collision;
using com::tessary::utils::motion::Easing;

DD_DEFINE_ACTOR_SCRIPT(ActorEvents_51)

void ActorEvents_51::declare(Declaration<Self>& d) {
  d.attr("coll", &Self::_coll, false)
      .attr("dx", &Self::_dx, false)
      .attr("abi", &Self::_abi, false)
      .attr("xx", &Self::_xx, 0.0)
      .attr("yy", &Self::_yy, 0.0);
}

void ActorEvents_51::init() {
  Actor& arrow = *actor;
  arrow.makeAlwaysSimulate(true);
  _xx = arrow.getX();
  _yy = arrow.getY();
  // Hidden at once; show fades it in 500 ms later, after the first move outwards has been made
  // unseen.
  arrow.fadeTo(0, 0, com::tessary::utils::motion::Easing::linear);
  runLater(500, bindListener(this, &Self::show), &arrow);
  // Must come before the first move, which depends on _dx.
  if (arrow.getXCenter() > getSceneWidth() / 2.0) {
    _dx = true;
    arrow.setAnimation("dx");
  }
  arrow.moveBy(_dx ? -16 : 16, 0, 0.5, com::tessary::utils::motion::Easing::linear);
  // The arrow is on its way out, so the first bob at 500 ms brings it back.
  _abi = true;
  runPeriodically(500, bindListener(this, &Self::bob), &arrow);
  addCollisionListener(&arrow, bindListener(this, &Self::exit));
}

void ActorEvents_51::show(core::Args) {
  actor->fadeTo(1, 0.5, com::tessary::utils::motion::Easing::linear);
}

void ActorEvents_51::bob(core::Args) {
  if (!enabled(*this)) return;
  if (_abi) {
    _abi = false;
    // Returning to the stored start, not by a relative step, keeps the arrow from drifting.
    actor->moveTo(_xx, _yy, 0.5, com::tessary::utils::motion::Easing::linear);
  } else {
    actor->moveBy(_dx ? -16 : 16, 0, 0.5, com::tessary::utils::motion::Easing::linear);
    _abi = true;
  }
}

void ActorEvents_51::exit(core::Args args) {
  if (!enabled(*this) || args.empty()) return;
  const Collision* event = args[0].as<Collision>();
  if (!event || !event->otherActor) return;
  auto players = getActorGroup(0);
  if (!players || event->otherActor->getGroup() != players) return;
  // The engine drops a switch asked for during a transition: the arrow stays
  // ready, and the contact, reported again in later steps, is taken when the
  // transition has ended.
  if (Engine::engine && Engine::engine->isTransitioning()) return;
  if (_coll) return;
  // Set only after the transition check, so a contact during a transition does not use up the
  // arrow; later contacts then cannot ask for a second switch.
  _coll = true;
  // Hides the touching actor at once, before the scene switch is requested.
  event->otherActor->fadeTo(0, 0, com::tessary::utils::motion::Easing::linear);
  const std::string scene = getCurrentSceneName();
  // The tutorial leads to entry 1 whichever side the arrow is on.
  if (scene == "tut") {
    switchScene(sceneIdOfEntry(1), createFadeOut(0.5, 255), createFadeIn(0.5, 255));
    return;
  }
  // A level name that is no number leads to scene 0.
  const double level = asNumber(Dynamic(scene));
  // From level "5", an arrow on the right leads to the scene named for 6 and one on the left to
  // that for 4, each with its own slide.
  if (_dx)
    switchScene(getIDForScene(numberText(level + 1)), nullptr, createSlideRightTransition(0.7));
  else
    switchScene(getIDForScene(numberText(level - 1)), nullptr, createSlideLeftTransition(0.7));
}

}  // namespace scripts
