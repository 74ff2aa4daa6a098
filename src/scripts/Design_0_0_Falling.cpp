/*
 * Tracks falling once per update. On the ground, fall records the height and releases the
 * animation category; in the air it lets _customEvent_CheckFalling decide, then publishes the
 * result as an actor value and an animation request. The check needs the previous height, so _OldY
 * is stored only after it has run.
 */
#include "scripts/Design_0_0_Falling.h"

#include <cmath>

#include "behavior/Script.h"
#include "models/Actor.h"

namespace scripts {

DD_DEFINE_ACTOR_SCRIPT(Design_0_0_Falling)

void Design_0_0_Falling::declare(Declaration<Self>& d) {
  d.behaviour()
      .attr("Old Y", &Self::_OldY, 0.0)
      .attr("Can Fall?", &Self::_CanFall, false)
      .attr("Fall Right Animation", &Self::_FallRightAnimation)
      .attr("Fall Left Animation", &Self::_FallLeftAnimation)
      .attr("Ground Y", &Self::_GroundY, 0.0)
      .attr("Animation Category", &Self::_AnimationCategory, Dynamic("Falling"))
      .method("_customEvent_CheckFalling", &Self::_customEvent_CheckFalling);
}

void Design_0_0_Falling::init() {
  addWhenUpdatedListener(nullptr, bindListener(this, &Self::fall));
}

void Design_0_0_Falling::_customEvent_CheckFalling() {
  const double y = actor->getY();
  // Y grows downwards, so an old y equal to or greater than the present one means level or rising.
  if (_OldY >= y || actorFlag(*actor, names::isWallSliding)) {
    _CanFall = false;
    return;
  }
  // The margin only delays the start of a fall: with the ground at 100, y = 103 is not yet falling
  // and 104 is.
  if (!_CanFall && std::abs(_GroundY - y) <= 3) return;
  _CanFall = true;
}

void Design_0_0_Falling::fall(core::Args) {
  if (!enabled(*this)) return;
  Actor& a = *actor;
  if (actorFlag(a, names::onGround)) {
    a.say(names::animationManager, names::clearAnimCat, message_(_AnimationCategory));
    _GroundY = a.getY();
    return;
  }
  _customEvent_CheckFalling();
  if (!_CanFall) {
    a.say(names::animationManager, names::clearAnimCat, message_(_AnimationCategory));
    a.setActorValue(names::isFalling, Dynamic(false));
  } else {
    a.setActorValue(names::isFalling, Dynamic(true));
    a.say(names::animationManager, names::loopAnim,
          message_(actorFlag(a, names::facingRight) ? _FallRightAnimation : _FallLeftAnimation, _AnimationCategory));
  }
  _OldY = a.getY();
}

}  // namespace scripts
