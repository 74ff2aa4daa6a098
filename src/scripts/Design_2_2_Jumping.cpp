/*
 * Starts, prolongs and cuts the player's jump and brakes drift in the air, from two update
 * listeners. The jump listener turns the ground flag and the jump control into _KeyReleased and
 * _CanJump, which together allow one start per press. Timers do the rest: one voids a press made
 * too early, one marks the actor as jumping, one re-arms the brake. A y smaller than _oldY means
 * the actor is rising.
 */
#include "scripts/Design_2_2_Jumping.h"

#include "behavior/Script.h"
#include "behavior/TimedTask.h"
#include "models/Actor.h"
#include "models/Sound.h"

namespace scripts {

DD_DEFINE_ACTOR_SCRIPT(Design_2_2_Jumping)

void Design_2_2_Jumping::declare(Declaration<Self>& d) {
  d.behaviour()
      .attr("Key Released?", &Self::_KeyReleased, false)
      .attr("Can Jump?", &Self::_CanJump, false)
      .attr("Jump Key", &Self::_JumpKey)
      .attr("Max Jump Time", &Self::_MaxJumpTime, 0.075)
      .attr("Jump Right Animation", &Self::_JumpRightAnimation)
      .attr("Jump Left Animation", &Self::_JumpLeftAnimation)
      .attr("Prevent Jumping?", &Self::_PreventJumping, false)
      .attr("Elapsed Jump Time", &Self::_ElapsedJumpTime, 0.0)
      .attr("Current Jump Time", &Self::_CurrentJumpTime, 0.0)
      .attr("oldY", &Self::_oldY, 0.0)
      .attr("Jumping Slowdown", &Self::_JumpingSlowdown, 0.75)
      .attr("Jump Sound", &Self::_JumpSound)
      .attr("Jump Force", &Self::_JumpForce, 35.0)
      .attr("Animation Category", &Self::_AnimationCategory, Dynamic("Jumping"))
      .attr("slowdown", &Self::_slowdown, false);
}

void Design_2_2_Jumping::init() {
  addWhenUpdatedListener(nullptr, bindListener(this, &Self::jump));
  addWhenUpdatedListener(nullptr, bindListener(this, &Self::airBrake));
}

void Design_2_2_Jumping::jump(core::Args) {
  if (!enabled(*this)) return;
  Actor& a = *actor;
  if (actorFlag(a, names::hitted)) return;
  const bool ground = actorFlag(a, names::onGround);
  if (ground) {
    a.setActorValue(names::isJumping, Dynamic(false));
    a.say(names::animationManager, names::clearAnimCat, message_(_AnimationCategory));
    // Arming comes before the start test below, so a control pressed shortly before landing
    // launches in the landing update itself.
    if (_KeyReleased) _CanJump = true;
  }
  if (keyPressed(_JumpKey) && !ground) runLater(150, bindListener(this, &Self::latePressExpired), &*actor);
  const bool down = keyDown(_JumpKey);
  if (!_KeyReleased && !down) {
    _KeyReleased = true;
    // A release while rising scales the speed: with the defaults -35 becomes -26.25.
    if (actorFlag(a, names::isJumping) && a.getY() < _oldY) a.setYVelocity(a.getYVelocity() * _JumpingSlowdown);
  }
  if (down && _CanJump && _KeyReleased && ground) {
    playSound(_JumpSound.asRef<com::tessary::models::Sound>());
    _ElapsedJumpTime = 0;
    a.setYVelocity(-_JumpForce);
    _KeyReleased = false;
    _CanJump = false;
    // The flag is set 75 ms late because updates that still see the ground would clear it again.
    runLater(75, bindListener(this, &Self::jumpStarted), &*actor);
    return;
  }
  if (actorFlag(a, names::isJumping)) {
    _ElapsedJumpTime += 1;
    if (a.getY() < _oldY)
      a.say(names::animationManager, names::loopAnim,
            message_(actorFlag(a, names::facingRight) ? _JumpRightAnimation : _JumpLeftAnimation,
                     _AnimationCategory));
    // _MaxJumpTime is in seconds, the count in updates: 0.075 with steps of 10 ms gives 7.5, so
    // updates 1 to 7 may renew the full speed.
    if (_ElapsedJumpTime <= _MaxJumpTime * 1000 / getStepSize() && down && !_KeyReleased && a.getY() < _oldY)
      a.setYVelocity(-_JumpForce);
  }
  _oldY = a.getY();
}

void Design_2_2_Jumping::latePressExpired(core::Args) {
  // Blocks a start until the control is seen up again, so a press held since too long before
  // landing does nothing.
  if (actor->isAlive() && !actorFlag(*actor, names::onGround)) _KeyReleased = false;
}

void Design_2_2_Jumping::jumpStarted(core::Args) {
  if (actor->isAlive()) actor->setActorValue(names::isJumping, Dynamic(true));
}

void Design_2_2_Jumping::airBrake(core::Args) {
  if (!enabled(*this)) return;
  Actor& a = *actor;
  if (actorFlag(a, names::hitted) || actorFlag(a, names::onGround)) return;
  static const Dynamic left("left"), right("right");
  if (keyDown(left) || keyDown(right)) return;
  if (a.getXVelocity() == 0 || _slowdown) return;
  a.setXVelocity(a.getXVelocity() / 3);
  // Without this latch a speed of 9 would drop to 3, 1 and so on in successive updates.
  _slowdown = true;
  runLater(150, bindListener(this, &Self::brakeReady), &*actor);
}

void Design_2_2_Jumping::brakeReady(core::Args) {
  _slowdown = false;
}

}  // namespace scripts
