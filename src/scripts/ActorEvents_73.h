#pragma once
// The tutorial sign: writes its two lines of text on itself every frame.

#include "behavior/ActorScript.h"
#include "scripts/ScriptFrame.h"

namespace scripts {

class ActorEvents_73 : public com::tessary::behavior::ActorScript {
  DD_ACTOR_SCRIPT(ActorEvents_73)

 private:
  void draw(core::Args);
};

}  // namespace scripts
