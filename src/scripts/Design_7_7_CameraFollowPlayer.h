#pragma once
// Moves the camera to its actor's centre, shifted by two offsets, in every
// logic step.

#include "behavior/ActorScript.h"
#include "scripts/ScriptFrame.h"

namespace scripts {

class Design_7_7_CameraFollowPlayer : public com::tessary::behavior::ActorScript {
  DD_ACTOR_SCRIPT(Design_7_7_CameraFollowPlayer)

  double _XOffset = 0;
  double _YOffset = 0;

 private:
  void follow(core::Args);
};

}  // namespace scripts
