/*
 * Combines a horizontal patrol, run on each update, with a bark cycle run on timers; both need
 * _DXSX. The cycle feeds itself: nextBark calls _customEvent_abba, which halts the actor and
 * schedules both barkEnd and the following nextBark.
 */
#include "scripts/Design_15_15_mov1B.h"

#include "behavior/Script.h"
#include "models/Actor.h"
#include "scripts/ScriptSupport.h"

namespace scripts {

DD_DEFINE_ACTOR_SCRIPT(Design_15_15_mov1B)

void Design_15_15_mov1B::declare(Declaration<Self>& d) {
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
      .method("_customEvent_abba", &Self::_customEvent_abba);
}

void Design_15_15_mov1B::init() {
  Actor& creature = *actor;
  creature.makeAlwaysSimulate(true);
  _startX = tileColumn(creature);
  _startY = tileRow(creature);
  if (_DXSX) {
    patrolStart(creature, _speed, _goingDX);
    runLater(randomInt(3, 8) * 1000, bindListener(this, &Self::nextBark), &creature);
  }
  addWhenUpdatedListener(nullptr, bindListener(this, &Self::patrol));
}

void Design_15_15_mov1B::patrol(core::Args) {
  if (!enabled(*this) || !_DXSX) return;
  patrolStep(*actor, _startX, _dist, _distance, _goingDX, _speed);
}

void Design_15_15_mov1B::nextBark(core::Args) {
  _customEvent_abba();
}

// Each call also schedules the next bark, so a call from elsewhere would start a second cycle
// beside the first.
void Design_15_15_mov1B::_customEvent_abba() {
  Actor& creature = *actor;
  if (creature.isOnScreen()) loopSoundOnChannel(getSound(61), 7);
  creature.setXVelocity(0);
  creature.setYVelocity(0);
  creature.setAnimation("Animation 1");
  // The pause of 400 to 900 ms is shorter than the shortest wait of 3000 ms, so barkEnd runs
  // before the cycle's next bark.
  runLater(core::truncToInt(randomFloatBetween(0.4, 0.9) * 1000), bindListener(this, &Self::barkEnd), &creature);
  runLater(randomInt(3, 8) * 1000, bindListener(this, &Self::nextBark), &creature);
}

void Design_15_15_mov1B::barkEnd(core::Args) {
  stopSoundOnChannel(7);
  actor->setAnimation("Animation 0");
  // The halt set the velocity to 0, so the direction has to come from _goingDX.
  actor->setXVelocity(_goingDX ? _speed : -_speed);
}

}  // namespace scripts
