#pragma once
// The player's jump: starts on the ground with the jump control, rises
// higher for a longer hold, is cut when the control is let go while rising,
// and still starts on landing for a press up to 150 ms before. Also brakes
// the horizontal drift in the air when no walking control is held.

#include "behavior/ActorScript.h"
#include "scripts/ScriptFrame.h"
#include "scripts/ScriptSupport.h"

namespace scripts {

class Design_2_2_Jumping : public com::tessary::behavior::ActorScript {
  DD_ACTOR_SCRIPT(Design_2_2_Jumping)

  // The control has been seen up since the last jump start.
  bool _KeyReleased = false;
  // Armed on the ground once the control has been released.
  bool _CanJump = false;
  Dynamic _JumpKey;
  double _MaxJumpTime = 0;
  Dynamic _JumpRightAnimation;
  Dynamic _JumpLeftAnimation;
  bool _PreventJumping = false;
  double _ElapsedJumpTime = 0;
  double _CurrentJumpTime = 0;
  double _oldY = 0;
  double _JumpingSlowdown = 0;
  Dynamic _JumpSound;
  double _JumpForce = 0;
  Dynamic _AnimationCategory;
  // True while the air brake waits out its pause.
  bool _slowdown = false;

 private:
  void jump(core::Args);
  void airBrake(core::Args);
  void latePressExpired(core::Args);
  void jumpStarted(core::Args);
  void brakeReady(core::Args);

  Arguments message_;
};

}  // namespace scripts
