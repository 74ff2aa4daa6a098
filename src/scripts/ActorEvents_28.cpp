/*
 * Runs a cycle of waiting, turning, leaping and landing. The update listener starts it on sight of
 * the player, two delayed tasks carry it through the leap, and the collision listener ends it. The
 * _NotVisto flag and the current animation name together hold the phase.
 */
#include "scripts/ActorEvents_28.h"

#include "behavior/Script.h"
#include "behavior/TimedTask.h"
#include "models/Actor.h"
#include "models/actor/Collision.h"
#include "scripts/ScriptSupport.h"

namespace scripts {

using com::tessary::models::actor::Collision;

DD_DEFINE_ACTOR_SCRIPT(ActorEvents_28)

void ActorEvents_28::declare(Declaration<Self>& d) {
  // The attribute default for NotVisto is true, unlike the field's own initial value.
  d.attr("Xdist", &Self::_Xdist, 0.0).attr("player", &Self::_player).attr("NotVisto", &Self::_NotVisto, true);
}

void ActorEvents_28::init() {
  actor->makeAlwaysSimulate(true);
  _player = findPlayer(_player);
  addWhenUpdatedListener(nullptr, bindListener(this, &Self::watch));
  addCollisionListener(&*actor, bindListener(this, &Self::land));
}

void ActorEvents_28::watch(core::Args) {
  if (!enabled(*this)) return;
  Actor* player = _player.as<Actor>();
  if (!player || !player->isAlive() || !_NotVisto) return;
  Actor& creature = *actor;
  if (!playerInSight(creature, *player, 32, false, _Xdist)) return;
  // Cleared at once, so later updates cannot queue a second leap while this one is under way.
  _NotVisto = false;
  creature.setAnimation("Animation 1");
  double angle;
  if (creature.getXCenter() > player->getXCenter()) {
    faceLeft(creature);
    // 200 and -20 degrees mirror each other: the vertical part is the same and the horizontal part
    // is reversed.
    angle = 200;
  } else {
    faceRight(creature);
    angle = -20;
  }
  // The task holds a reference, so the script stays alive until the delayed leap has run.
  core::Ref<ActorEvents_28> self(this);
  runLater(
      400,
      core::Function::make([self, angle](core::Args) {
        requireActor(*self);
        self->jump(angle);
        return Dynamic();
      }),
      &creature);
  // Counted from the sighting, so this comes 200 ms after the leap at 400 ms.
  runLater(600, bindListener(this, &Self::falling), &creature);
}

void ActorEvents_28::jump(double angle) {
  playSound(getSound(62));
  // Gravity acts only during the leap; land switches it off again.
  actor->setIgnoreGravity(false);
  actor->applyImpulseInDirection(angle, 14);
  actor->setAnimation("Animation 2");
}

void ActorEvents_28::falling(core::Args) {
  actor->setAnimation("Animation 3");
}

void ActorEvents_28::land(core::Args args) {
  if (!enabled(*this) || args.empty()) return;
  const Collision* event = args[0].as<Collision>();
  if (!event || !event->otherActor) return;
  auto terrain = getActorGroup(1);
  // Both the other actor's type and its group are held against the group;
  // only the group can match.
  const core::Object* type = event->otherActor->getType();
  if (!terrain || (type != terrain.get() && event->otherActor->getGroup() != terrain.get())) return;
  // Only a contact from below during "Animation 3" ends the leap, so touching the ground before
  // the 600 ms task has run does not count.
  if (actor->getAnimation() != "Animation 3" || !event->thisFromBottom) return;
  actor->setIgnoreGravity(true);
  actor->setXVelocity(0);
  actor->setAnimation("Animation 0");
  // Ready for the next sighting.
  _NotVisto = true;
}

}  // namespace scripts
