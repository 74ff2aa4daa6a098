#pragma once
// The ground detector: turns the actor's collisions of each step into the
// actor value "On Ground?", published once per step.

#include "behavior/ActorScript.h"
#include "scripts/ScriptFrame.h"
#include "scripts/ScriptSupport.h"

namespace scripts {

class Design_4_4_OnGround : public com::tessary::behavior::ActorScript {
  DD_ACTOR_SCRIPT(Design_4_4_OnGround)

  // A qualifying contact was reported since the last publication.
  bool _HitGround = false;
  bool _LimitToTiles = false;
  // Text forms of groups whose actors never count as ground.
  Dynamic _ExcludedGroups;

 private:
  void publish(core::Args);
  void contact(core::Args);
};

}  // namespace scripts
