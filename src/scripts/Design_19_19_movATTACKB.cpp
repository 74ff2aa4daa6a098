/*
 * Runs two update listeners that share _NotVisto: patrol walks the stretch while it is true, and
 * charge watches for the player and clears it on sight. While it is false both stand back, until
 * the ready timer sets it again after 800 ms.
 */
#include "scripts/Design_19_19_movATTACKB.h"

#include "behavior/Script.h"
#include "behavior/TimedTask.h"
#include "models/Actor.h"
#include "scripts/ScriptSupport.h"

namespace scripts {

DD_DEFINE_ACTOR_SCRIPT(Design_19_19_movATTACKB)

void Design_19_19_movATTACKB::declare(Declaration<Self>& d) {
  d.behaviour()
      .attr("startX", &Self::_startX, 0.0)
      .attr("startY", &Self::_startY, 0.0)
      .attr("speed", &Self::_speed, 0.0)
      .attr("goingDX", &Self::_goingDX, false)
      .attr("DXSX", &Self::_DXSX, false)
      .attr("startDOWN", &Self::_startDOWN, false)
      .attr("UPDOWN", &Self::_UPDOWN, false)
      .attr("dist", &Self::_dist, 0.0)
      .attr("distance", &Self::_distance, 0.0)
      .attr("NotVisto", &Self::_NotVisto, true)
      .attr("DX", &Self::_DX, false)
      .attr("player", &Self::_player)
      .attr("Xdist", &Self::_Xdist, 0.0)
      .attr("check", &Self::_check, false);
}

void Design_19_19_movATTACKB::init() {
  Actor& creature = *actor;
  creature.makeAlwaysSimulate(true);
  _player = findPlayer(_player);
  _startX = tileColumn(creature);
  _startY = tileRow(creature);
  if (_DXSX) patrolStart(creature, _speed, _goingDX);
  // A positive y velocity moves down. With _DXSX off, patrol returns at once, so this starting
  // velocity is the only one a purely vertical mover gets from patrol or init.
  if (_UPDOWN) {
    if (_startDOWN) {
      creature.setYVelocity(_speed);
    } else {
      creature.setYVelocity(-_speed);
      _goingDX = true;
    }
  }
  addWhenUpdatedListener(nullptr, bindListener(this, &Self::patrol));
  addWhenUpdatedListener(nullptr, bindListener(this, &Self::charge));
}

void Design_19_19_movATTACKB::patrol(core::Args) {
  if (!enabled(*this) || !_NotVisto || !_DXSX) return;
  patrolStep(*actor, _startX, _dist, _distance, _goingDX, _speed);
}

void Design_19_19_movATTACKB::charge(core::Args) {
  if (!enabled(*this)) return;
  Actor* player = _player.as<Actor>();
  if (!player || !player->isAlive() || !_NotVisto) return;
  Actor& creature = *actor;
  if (!playerInSight(creature, *player, 200, true, _Xdist)) return;
  // Cleared even when the player is behind, so that sighting also holds the patrol off for 800 ms;
  // the timers below must therefore start in both cases.
  _NotVisto = false;
  creature.setAnimation("run");
  // Ahead means the player is on the side the creature is heading for: with the player at 300, the
  // creature at 200 and _goingDX true it is ahead, with _goingDX false behind. Equal centres count
  // as the left side.
  const bool ahead = player->getXCenter() > creature.getXCenter() ? _goingDX : !_goingDX;
  if (ahead) {
    if (creature.isOnScreen()) loopSoundOnChannel(getSound(63), 7);
    creature.setXVelocity(0);
    if (_goingDX) {
      faceRight(creature);
      creature.setXVelocity(10);
    } else {
      faceLeft(creature);
      creature.setXVelocity(-10);
    }
  }
  // The sound stops halfway: at 400 ms the channel falls silent, and at 800 ms patrol and sight
  // test resume.
  runLater(400, bindListener(this, &Self::silence), &creature);
  runLater(800, bindListener(this, &Self::ready), &creature);
}

void Design_19_19_movATTACKB::silence(core::Args) {
  stopSoundOnChannel(7);
}

void Design_19_19_movATTACKB::ready(core::Args) {
  _NotVisto = true;
}

}  // namespace scripts
