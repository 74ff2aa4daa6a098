#pragma once
// The event class of actor type 39, a photographable creature type: it has no events of its own,
// registers nothing and answers every message with nothing.

#include "behavior/ActorScript.h"
#include "scripts/ScriptFrame.h"

namespace scripts {

class ActorEvents_39 : public com::tessary::behavior::ActorScript {
  DD_ACTOR_SCRIPT(ActorEvents_39)
};

}  // namespace scripts
