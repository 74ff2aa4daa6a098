/*
 * Splits the flight between two callbacks that share the home vector: track measures it on
 * updates, and steer uses it for a small impulse every 100 ms. Both do nothing while the script is
 * disabled.
 */
#include "scripts/ActorEvents_37.h"

#include <cmath>

#include "behavior/Script.h"
#include "behavior/TimedTask.h"
#include "models/Actor.h"
#include "scripts/ScriptSupport.h"

namespace scripts {

DD_DEFINE_ACTOR_SCRIPT(ActorEvents_37)

void ActorEvents_37::declare(Declaration<Self>& d) {
  d.attr("xx", &Self::_xx, 0.0)
      .attr("yy", &Self::_yy, 0.0)
      .attr("Distance X", &Self::_DistanceX, 0.0)
      .attr("Distance Y", &Self::_DistanceY, 0.0)
      .attr("Distance", &Self::_Distance, 0.0)
      .attr("Direction", &Self::_Direction, 0.0)
      .attr("random", &Self::_random, true);
}

void ActorEvents_37::init() {
  actor->makeAlwaysSimulate(true);
  _xx = actor->getX();
  _yy = actor->getY();
  // A first push in a random direction, so it moves before steer first runs.
  actor->pushInDirection(randomInt(1, 360), 1);
  runPeriodically(100, bindListener(this, &Self::steer), &*actor);
  addWhenUpdatedListener(nullptr, bindListener(this, &Self::track));
}

void ActorEvents_37::track(core::Args) {
  if (!enabled(*this)) return;
  Actor& flyer = *actor;
  if (_random) {
    _DistanceX = _xx - flyer.getXCenter();
    _DistanceY = _yy - flyer.getYCenter();
    _Distance = std::sqrt(_DistanceX * _DistanceX + _DistanceY * _DistanceY);
    // Converted from radians to degrees. With home 30 right and 40 below, the distance is 50 and
    // the direction about 53.13, so steer pushes towards home.
    _Direction = std::atan2(_DistanceY, _DistanceX) * 57.29577951308402;
  }
  const char* wanted = flyer.getXVelocity() > 0 ? "dx" : "sx";
  // Set only on a change; a horizontal speed of exactly 0 shows "sx".
  if (flyer.getAnimation() != wanted) flyer.setAnimation(wanted);
}

void ActorEvents_37::steer(core::Args) {
  if (!enabled(*this)) return;
  if (_Distance > 32)
    actor->applyImpulseInDirection(_Direction, 0.2);
  else
    actor->applyImpulseInDirection(randomInt(1, 360), 0.1);
}

}  // namespace scripts
