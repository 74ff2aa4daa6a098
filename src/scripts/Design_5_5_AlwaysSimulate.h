#pragma once
// Keeps its actor simulated and updated while off screen.

#include "behavior/ActorScript.h"
#include "scripts/ScriptFrame.h"

namespace scripts {

class Design_5_5_AlwaysSimulate : public com::tessary::behavior::ActorScript {
  DD_ACTOR_SCRIPT(Design_5_5_AlwaysSimulate)

  // Kept for the game data; the behaviour does not read it.
  bool _ContinuousCollision = false;
};

}  // namespace scripts
