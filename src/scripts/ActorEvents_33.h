#pragma once
// The event class of actor type 33, a scenery type: it has no events of its own,
// registers nothing and answers every message with nothing.

#include "behavior/ActorScript.h"
#include "scripts/ScriptFrame.h"

namespace scripts {

class ActorEvents_33 : public com::tessary::behavior::ActorScript {
  DD_ACTOR_SCRIPT(ActorEvents_33)
};

}  // namespace scripts
