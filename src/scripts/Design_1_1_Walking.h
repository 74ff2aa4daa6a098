#pragma once
// The player's walking: two controls push the actor right or left up to a
// top speed, keep "Facing Right?" and ask the animation behaviour for the
// walk and idle animations. Other behaviours change its top speed,
// acceleration and blocking through its custom blocks.

#include "behavior/ActorScript.h"
#include "scripts/ScriptFrame.h"
#include "scripts/ScriptSupport.h"

namespace scripts {

class Design_1_1_Walking : public com::tessary::behavior::ActorScript {
  DD_ACTOR_SCRIPT(Design_1_1_Walking)

  Dynamic _MoveRightKey;
  Dynamic _MoveLeftKey;
  double _Acceleration = 0;
  double _MaxWalkingSpeed = 0;
  bool _LimitSpeed = false;
  Dynamic _WalkRightAnimation;
  Dynamic _WalkLeftAnimation;
  Dynamic _IdleRightAnimation;
  Dynamic _IdleLeftAnimation;
  bool _PreventWalking = false;
  // Names of actor values; walking stops while any of them is true.
  Dynamic _DisableStatuses;
  Dynamic _AnimationCategory;

  void _customBlock_SlowToMax(double factor);
  void _customBlock_LimitSpeed(bool on);
  void _customBlock_PreventWalk(bool on);
  double _customBlock_GetMaxWalkSpeed();
  void _customBlock_MaxWalkSpeed(double speed);
  double _customBlock_GetWalkAccel();
  void _customBlock_WalkAccel(double value);
  // The speed-cap test, which also clamps the speed while Limit Speed? is on.
  bool _customBlock_AtMaxWalkingSpeed();

 private:
  void walk(core::Args);
  void requestLoop(const Dynamic& animation);

  Arguments message_;
};

}  // namespace scripts
