#pragma once
// The like particle: flies up faster and faster with a random drift, fades out
// and goes back to the recycle pool after one second. Runs anew each time the
// particle is taken from the pool.

#include "behavior/ActorScript.h"
#include "scripts/ScriptFrame.h"

namespace scripts {

class ActorEvents_75 : public com::tessary::behavior::ActorScript {
  DD_ACTOR_SCRIPT(ActorEvents_75)

 private:
  void recycle(core::Args);
  void rise(core::Args);
};

}  // namespace scripts
