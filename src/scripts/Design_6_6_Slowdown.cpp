/*
 * Multiplies the actor's horizontal speed by one factor per update, chosen from the ducking and
 * ground flags and the two walking controls. Slope sliding suspends the damping.
 */
#include "scripts/Design_6_6_Slowdown.h"

#include "behavior/Script.h"
#include "models/Actor.h"

namespace scripts {

DD_DEFINE_ACTOR_SCRIPT(Design_6_6_Slowdown)

void Design_6_6_Slowdown::declare(Declaration<Self>& d) {
  d.behaviour()
      .attr("Right Key", &Self::_RightKey)
      .attr("Left Key", &Self::_LeftKey)
      .attr("Ground Slowdown", &Self::_GroundSlowdown, 0.9)
      .attr("Air Slowdown", &Self::_AirSlowdown, 0.99)
      .attr("Ducking Slowdown", &Self::_DuckingSlowdown, 0.975)
      .attr("Moving Air Slowdown", &Self::_MovingAirSlowdown, 0.975)
      .attr("Moving Ground Slowdown", &Self::_MovingGroundSlowdown, 0.9);
}

void Design_6_6_Slowdown::init() {
  addWhenUpdatedListener(nullptr, bindListener(this, &Self::damp));
}

void Design_6_6_Slowdown::damp(core::Args) {
  if (!enabled(*this)) return;
  Actor& a = *actor;
  if (actorFlag(a, names::isSlopeSliding)) return;
  const bool ducking = actorFlag(a, names::isDucking);
  const bool ground = actorFlag(a, names::onGround);
  double factor;
  // Comes first so that ducking on the ground is damped even while a walking control is held.
  if (ducking && ground) {
    factor = _DuckingSlowdown;
  } else if (keyDown(_RightKey) || keyDown(_LeftKey) || ducking) {
    // Walking on the ground keeps its speed; ducking in the air shares the moving factor.
    if (ground) return;
    factor = _MovingAirSlowdown;
  } else {
    factor = ground ? _GroundSlowdown : _AirSlowdown;
  }
  // The factor compounds: at 0.9 a speed of 10 becomes 9, then 8.1.
  a.setXVelocity(a.getXVelocity() * factor);
}

}  // namespace scripts
