#pragma once
// Damps the actor's horizontal speed once per step by a factor that depends
// on whether it stands on the ground, is moving or is ducking.

#include "behavior/ActorScript.h"
#include "scripts/ScriptFrame.h"
#include "scripts/ScriptSupport.h"

namespace scripts {

class Design_6_6_Slowdown : public com::tessary::behavior::ActorScript {
  DD_ACTOR_SCRIPT(Design_6_6_Slowdown)

  Dynamic _RightKey;
  Dynamic _LeftKey;
  double _GroundSlowdown = 0;
  double _AirSlowdown = 0;
  double _DuckingSlowdown = 0;
  double _MovingAirSlowdown = 0;
  // Kept for the game data; the damping does not read it.
  double _MovingGroundSlowdown = 0;

 private:
  void damp(core::Args);
};

}  // namespace scripts
