#pragma once
// The exit arrow at an end of the tutorial or a level: fades in, bobs
// towards the middle of the scene and back, and takes the player to the
// next or the previous scene when touched.

#include "behavior/ActorScript.h"
#include "scripts/ScriptFrame.h"

namespace scripts {

class ActorEvents_51 : public com::tessary::behavior::ActorScript {
  DD_ACTOR_SCRIPT(ActorEvents_51)

  // The arrow has been used; it leads out once.
  bool _coll = false;
  // The arrow stands in the right half of the scene and leads forward.
  bool _dx = false;
  // Bobbing phase: true while the arrow is out.
  bool _abi = false;
  // The arrow's start position.
  double _xx = 0;
  double _yy = 0;

 private:
  void show(core::Args);
  void bob(core::Args);
  void exit(core::Args);
};

}  // namespace scripts
