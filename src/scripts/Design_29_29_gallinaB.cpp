/*
 * Moves the actor in short hops around the place where it started. init records that place and
 * starts a periodic step, which measures the drift, picks a direction and schedules rest to bring
 * the first animation back.
 */
#include "scripts/Design_29_29_gallinaB.h"

#include "behavior/Script.h"
#include "behavior/TimedTask.h"
#include "models/Actor.h"
#include "scripts/ScriptSupport.h"

namespace scripts {

DD_DEFINE_ACTOR_SCRIPT(Design_29_29_gallinaB)

void Design_29_29_gallinaB::declare(Declaration<Self>& d) {
  d.behaviour()
      .attr("xx", &Self::_xx, 0.0)
      .attr("yy", &Self::_yy, 0.0)
      .attr("dist", &Self::_dist, 0.0)
      .attr("DIST", &Self::_DIST, 0.0);
}

void Design_29_29_gallinaB::init() {
  actor->makeAlwaysSimulate(true);
  _xx = actor->getXCenter();
  _yy = actor->getY();
  // The interval is drawn once, so the actor keeps the same rhythm afterwards.
  runPeriodically(randomInt(1, 3) * 1000, bindListener(this, &Self::step), &*actor);
}

void Design_29_29_gallinaB::cluck() {
  if (actor->isOnScreen() && randomInt(1, 2) == 1) playSound(getSound(60));
}

void Design_29_29_gallinaB::step(core::Args) {
  if (!enabled(*this)) return;
  Actor& hen = *actor;
  _dist = hen.getXCenter() - _xx;
  hen.setAnimation("Animation 1");
  // With _DIST at 100, a drift of 40 hops either way by chance, while 120 hops left and -120
  // right, back towards the start.
  if (-_DIST < _dist && _dist < _DIST) {
    cluck();
    if (randomInt(1, 100) <= 50) {
      faceRight(hen);
      hen.applyImpulseInDirection(0, 12);
    } else {
      hen.applyImpulseInDirection(180, 12);
      faceLeft(hen);
    }
  } else if (_dist > _DIST) {
    cluck();
    faceLeft(hen);
    hen.applyImpulseInDirection(180, 12);
  } else if (_dist < -_DIST) {
    cluck();
    faceRight(hen);
    hen.applyImpulseInDirection(0, 12);
  }
  // Shorter than the shortest step interval of 1000 ms, so rest comes before the next hop.
  runLater(400, bindListener(this, &Self::rest), &hen);
}

void Design_29_29_gallinaB::rest(core::Args) {
  actor->setAnimation("Animation 0");
}

}  // namespace scripts
