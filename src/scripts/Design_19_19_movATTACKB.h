#pragma once
// The charging patroller: patrols like the barking one and, when the player
// comes within 200 pixels at its height, shows its run animation and, with
// the player ahead, runs at it with a looped sound on channel 7.

#include "behavior/ActorScript.h"
#include "scripts/ScriptFrame.h"

namespace scripts {

class Design_19_19_movATTACKB : public com::tessary::behavior::ActorScript {
  DD_ACTOR_SCRIPT(Design_19_19_movATTACKB)

  double _startX = 0;
  double _startY = 0;
  double _speed = 0;
  bool _goingDX = false;
  bool _DXSX = false;
  // A vertical starter, moving down or up.
  bool _startDOWN = false;
  bool _UPDOWN = false;
  double _dist = 0;
  double _distance = 0;
  // Ready to react to the player; false while reacting.
  bool _NotVisto = false;
  bool _DX = false;
  Dynamic _player;
  // Horizontal distance to the player at the last sight test.
  double _Xdist = 0;
  bool _check = false;

 private:
  void patrol(core::Args);
  void charge(core::Args);
  void silence(core::Args);
  void ready(core::Args);
};

}  // namespace scripts
