#pragma once
// Decides when the airborne actor counts as falling, with a 3-pixel margin
// below its last ground height, keeps "Is Falling?" and asks the animation
// behaviour for the fall animations.

#include "behavior/ActorScript.h"
#include "scripts/ScriptFrame.h"
#include "scripts/ScriptSupport.h"

namespace scripts {

class Design_0_0_Falling : public com::tessary::behavior::ActorScript {
  DD_ACTOR_SCRIPT(Design_0_0_Falling)

  // Rounded y at the end of the last airborne step.
  double _OldY = 0;
  bool _CanFall = false;
  Dynamic _FallRightAnimation;
  Dynamic _FallLeftAnimation;
  // Rounded y while last standing on the ground.
  double _GroundY = 0;
  Dynamic _AnimationCategory;

  void _customEvent_CheckFalling();

 private:
  void fall(core::Args);

  Arguments message_;
};

}  // namespace scripts
