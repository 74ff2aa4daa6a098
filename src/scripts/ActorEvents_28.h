#pragma once
// The ambusher: waits until the player comes within 32 pixels at its height,
// turns to it and crouches, jumps at it 400 ms later and settles again when
// it lands on terrain.

#include "behavior/ActorScript.h"
#include "scripts/ScriptFrame.h"

namespace scripts {

class ActorEvents_28 : public com::tessary::behavior::ActorScript {
  DD_ACTOR_SCRIPT(ActorEvents_28)

  double _Xdist = 0;
  Dynamic _player;
  // Ready to react to the player; false from the sight to the landing.
  bool _NotVisto = false;

 private:
  void watch(core::Args);
  void land(core::Args);
  void jump(double angle);
  void falling(core::Args);
};

}  // namespace scripts
