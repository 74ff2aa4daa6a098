#pragma once
// The event class of actor type 42, a photographable creature type: it has no events of its own,
// registers nothing and answers every message with nothing.

#include "behavior/ActorScript.h"
#include "scripts/ScriptFrame.h"

namespace scripts {

class ActorEvents_42 : public com::tessary::behavior::ActorScript {
  DD_ACTOR_SCRIPT(ActorEvents_42)
};

}  // namespace scripts
