#pragma once
// The no-like particle: flies straight up faster and faster, fades out and
// goes back to the recycle pool after one second. Runs anew each time the
// particle is taken from the pool.

#include "behavior/ActorScript.h"
#include "scripts/ScriptFrame.h"

namespace scripts {

class ActorEvents_71 : public com::tessary::behavior::ActorScript {
  DD_ACTOR_SCRIPT(ActorEvents_71)

 private:
  void recycle(core::Args);
  void rise(core::Args);
};

}  // namespace scripts
