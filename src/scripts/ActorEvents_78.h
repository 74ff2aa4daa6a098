#pragma once
// The intro logo: fades in, plays its sound near the end and moves on to the
// title screen 3.3 seconds after it was made.

#include "behavior/ActorScript.h"
#include "scripts/ScriptFrame.h"

namespace scripts {

class ActorEvents_78 : public com::tessary::behavior::ActorScript {
  DD_ACTOR_SCRIPT(ActorEvents_78)

 private:
  void fadeIn(core::Args);
  void sound(core::Args);
  void toTitle(core::Args);
};

}  // namespace scripts
