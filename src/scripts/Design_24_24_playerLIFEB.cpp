#include "scripts/Design_24_24_playerLIFEB.h"

#include "behavior/Script.h"
#include "behavior/TimedTask.h"
#include "engine/Engine.h"
#include "models/Actor.h"
#include "models/actor/Collision.h"

namespace scripts {

using com::tessary::Engine;
using com::tessary::behavior::TimedTask;
using com::tessary::models::actor::Collision;

DD_DEFINE_ACTOR_SCRIPT(Design_24_24_playerLIFEB)

void Design_24_24_playerLIFEB::declare(Declaration<Self>& d) {
  d.behaviour()
      .attr("life", &Self::_life, 0.0)
      .attr("coll", &Self::_coll, false)
      .attr("lamp", &Self::_lamp, false)
      .attr("visible", &Self::_visible, false);
}

void Design_24_24_playerLIFEB::init() {
  addCollisionListener(&*actor, bindListener(this, &Self::hit));
  runPeriodically(100, bindListener(this, &Self::blink), &*actor);
  // The last life was lost in a scene left before its switch came: the game
  // still ends, from here.
  const Dynamic life = gameAttribute("life");
  if (!life.isNull() && asNumber(life) <= 0) runLater(400, bindListener(this, &Self::gameOver), &*actor);
}

void Design_24_24_playerLIFEB::hit(core::Args args) {
  if (!enabled(*this) || args.empty()) return;
  const Collision* event = args[0].as<Collision>();
  if (!event || !event->otherActor) return;
  auto harmful = getActorGroup(6);
  if (!harmful || event->otherActor->getGroup() != harmful) return;
  if (_lamp || _coll) return;
  _coll = true;
  const Dynamic life = gameAttribute("life");
  if (life.isNull() || !(asNumber(life) > 0)) return;
  Actor& player = *actor;
  playSound(getSound(58));
  player.setActorValue(names::hitted, Dynamic(true));
  player.say(names::walking, names::preventWalk, message_(true));
  player.setXVelocity(0);
  player.setYVelocity(0);
  storeGameAttribute("life", Dynamic(asNumber(life) - 1));
  _lamp = true;
  if (actorFlag(player, names::facingRight))
    player.applyImpulseInDirection(225, 20);
  else
    player.applyImpulseInDirection(-45, 20);
  const Dynamic left = gameAttribute("life");
  if (left.isNull() || asNumber(left) == 0) {
    playSound(getSound(59));
    stopSoundOnChannel(7);
    fadeOutSoundOnChannel(2, 3);
    runLater(400, bindListener(this, &Self::gameOver), &player);
  }
  runLater(300, bindListener(this, &Self::stunEnd), &player);
  runLater(2000, bindListener(this, &Self::protectionEnd), &player);
}

void Design_24_24_playerLIFEB::stunEnd(core::Args) {
  actor->say(names::walking, names::preventWalk, message_(false));
  actor->setActorValue(names::hitted, Dynamic(false));
}

void Design_24_24_playerLIFEB::protectionEnd(core::Args) {
  _coll = false;
  _lamp = false;
  _visible = true;
  actor->enableActorDrawing();
}

void Design_24_24_playerLIFEB::blink(core::Args) {
  if (!enabled(*this) || !_lamp) return;
  _visible = !_visible;
  if (_visible)
    actor->enableActorDrawing();
  else
    actor->disableActorDrawing();
}

void Design_24_24_playerLIFEB::gameOver(core::Args args) {
  // The engine ignores a switch asked for while a transition runs; a last life
  // lost as a level slides in would leave the game with no life and no game
  // over. The task itself runs again each step until the transition ends.
  const bool wait = Engine::engine && Engine::engine->isTransitioning();
  if (auto* task = args.empty() ? nullptr : args[0].as<TimedTask>()) {
    task->repeats = wait;
    task->interval = getStepSize();
  }
  if (wait) return;
  stopSoundOnChannel(7);
  switchScene(sceneIdOfEntry(2), createFadeOut(0.2, 0), createFadeIn(0.2, 0));
}

}  // namespace scripts
