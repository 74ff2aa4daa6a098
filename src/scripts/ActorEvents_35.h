#pragma once
// The hopper: every 5 to 8 seconds hops 25 pixels up and comes back down.

#include "behavior/ActorScript.h"
#include "scripts/ScriptFrame.h"

namespace scripts {

class ActorEvents_35 : public com::tessary::behavior::ActorScript {
  DD_ACTOR_SCRIPT(ActorEvents_35)

  // Home: the top-left corner when init ran.
  double _xx = 0;
  double _yy = 0;

 private:
  void hop(core::Args);
  void top(core::Args);
  void land(core::Args);
};

}  // namespace scripts
