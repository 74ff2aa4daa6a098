/*
 * Turns two held controls into sideways pushes, the facing value and animation requests, once per
 * update. walk first goes through its blocking tests, then serves one direction, or asks for an
 * idle animation when neither control is held. The speed-cap test reads the facing value, so walk
 * sets that value before it asks. The custom blocks that set fields act through those fields, from
 * the next test that reads them.
 */
#include "scripts/Design_1_1_Walking.h"

#include <cmath>

#include "behavior/Script.h"
#include "models/Actor.h"

namespace scripts {

DD_DEFINE_ACTOR_SCRIPT(Design_1_1_Walking)

void Design_1_1_Walking::declare(Declaration<Self>& d) {
  d.behaviour()
      .attr("Move Right Key", &Self::_MoveRightKey)
      .attr("Move Left Key", &Self::_MoveLeftKey)
      .attr("Acceleration", &Self::_Acceleration, 85.0)
      .attr("Max Walking Speed", &Self::_MaxWalkingSpeed, 20.0)
      .attr("Limit Speed?", &Self::_LimitSpeed, false)
      .attr("Walk Right Animation", &Self::_WalkRightAnimation)
      .attr("Walk Left Animation", &Self::_WalkLeftAnimation)
      .attr("Idle Right Animation", &Self::_IdleRightAnimation)
      .attr("Idle Left Animation", &Self::_IdleLeftAnimation)
      .attr("Prevent Walking?", &Self::_PreventWalking, false)
      .listAttr("Disable Statuses", &Self::_DisableStatuses)
      .attr("Animation Category", &Self::_AnimationCategory, Dynamic("Walking"))
      .method("_customBlock_SlowToMax", &Self::_customBlock_SlowToMax)
      .method("_customBlock_LimitSpeed", &Self::_customBlock_LimitSpeed)
      .method("_customBlock_PreventWalk", &Self::_customBlock_PreventWalk)
      .method("_customBlock_GetMaxWalkSpeed", &Self::_customBlock_GetMaxWalkSpeed)
      .method("_customBlock_MaxWalkSpeed", &Self::_customBlock_MaxWalkSpeed)
      .method("_customBlock_GetWalkAccel", &Self::_customBlock_GetWalkAccel)
      .method("_customBlock_WalkAccel", &Self::_customBlock_WalkAccel)
      .method("_customBlock_AtMaxWalkingSpeed", &Self::_customBlock_AtMaxWalkingSpeed);
}

void Design_1_1_Walking::init() {
  // Gives the idle animation and the cap test a direction before any control has been used.
  actor->setActorValue(names::facingRight, Dynamic(true));
  addWhenUpdatedListener(nullptr, bindListener(this, &Self::walk));
}

void Design_1_1_Walking::requestLoop(const Dynamic& animation) {
  actor->say(names::animationManager, names::loopAnim, message_(animation, _AnimationCategory));
}

void Design_1_1_Walking::walk(core::Args) {
  if (!enabled(*this)) return;
  Actor& a = *actor;
  // The player-life script raises this value for 300 ms after a hit; walking stays out so that its
  // throw-back is not steered.
  if (actorFlag(a, names::hitted)) return;
  // A value that is not a list blocks nothing.
  if (core::Array* statuses = _DisableStatuses.as<core::Array>()) {
    std::string storage;
    for (size_t i = 0; i < statuses->size(); ++i)
      if (actorFlag(a, textOf((*statuses)[i], storage))) return;
  }
  if (_PreventWalking) return;
  const bool right = keyDown(_MoveRightKey);
  const bool left = keyDown(_MoveLeftKey);
  if (right && !left) {
    a.setActorValue(names::facingRight, Dynamic(true));
    if (actorFlag(a, names::onGround)) requestLoop(_WalkRightAnimation);
    // Comes after the animation request, so the walk animation goes on at top speed while the push
    // is left out.
    if (_customBlock_AtMaxWalkingSpeed()) return;
    a.push(1, 0, _Acceleration);
  }
  if (left && !right) {
    // Set before the cap test so that turning works: at v = 20 with a cap of 20, facing left tests
    // v <= -20, which fails, and the push to the left can brake the actor.
    a.setActorValue(names::facingRight, Dynamic(false));
    if (actorFlag(a, names::onGround)) requestLoop(_WalkLeftAnimation);
    if (_customBlock_AtMaxWalkingSpeed()) return;
    a.push(-1, 0, _Acceleration);
  }
  // With both controls held neither branch above runs, and this return skips the idle animation
  // too.
  if (right || left) return;
  if (!actorFlag(a, names::onGround)) return;
  requestLoop(actorFlag(a, names::facingRight) ? _IdleRightAnimation : _IdleLeftAnimation);
}

bool Design_1_1_Walking::_customBlock_AtMaxWalkingSpeed() {
  Actor& a = *actor;
  const double v = a.getXVelocity();
  const double m = _MaxWalkingSpeed;
  if (actorFlag(a, names::facingRight)) {
    // With a cap of 20 and v = 23 no push follows; the speed drops to 20 only while _LimitSpeed is
    // on, otherwise it stays 23.
    if (v >= m) {
      if (_LimitSpeed) a.setXVelocity(m);
      return true;
    }
  } else if (v <= -m) {
    if (_LimitSpeed) a.setXVelocity(-m);
    return true;
  }
  return false;
}

void Design_1_1_Walking::_customBlock_SlowToMax(double factor) {
  const double v = actor->getXVelocity();
  // Scales the speed and does not clamp it: with a cap of 20 and a factor of 0.9, 30 becomes 27,
  // and 21 becomes 18.9, below the cap. A factor of 1 or more does not slow the actor.
  if (std::abs(v) > _MaxWalkingSpeed) actor->setXVelocity(v * factor);
}

void Design_1_1_Walking::_customBlock_LimitSpeed(bool on) {
  _LimitSpeed = on;
}

void Design_1_1_Walking::_customBlock_PreventWalk(bool on) {
  // Stops pushes and animation requests but leaves the velocity alone, which is why the
  // player-life script zeroes it separately.
  _PreventWalking = on;
}

double Design_1_1_Walking::_customBlock_GetMaxWalkSpeed() {
  return _MaxWalkingSpeed;
}

void Design_1_1_Walking::_customBlock_MaxWalkSpeed(double speed) {
  // Serves both directions, negated for the left, so it should be positive: at 0 a standing actor
  // already counts as capped and gets no push.
  _MaxWalkingSpeed = speed;
}

double Design_1_1_Walking::_customBlock_GetWalkAccel() {
  return _Acceleration;
}

void Design_1_1_Walking::_customBlock_WalkAccel(double value) {
  _Acceleration = value;
}

}  // namespace scripts
