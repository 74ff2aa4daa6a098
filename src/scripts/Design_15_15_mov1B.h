#pragma once
// The barking patroller: walks to and fro over a stretch of tiles and every
// 3 to 8 seconds stops for under a second with its bark animation and a
// looped bark on channel 7.

#include "behavior/ActorScript.h"
#include "scripts/ScriptFrame.h"

namespace scripts {

class Design_15_15_mov1B : public com::tessary::behavior::ActorScript {
  DD_ACTOR_SCRIPT(Design_15_15_mov1B)

  // Anchor column of the patrol and the start row, in tiles.
  double _startX = 0;
  double _startY = 0;
  double _speed = 0;
  // Patrolling to the right.
  bool _goingDX = false;
  // Horizontal patrol and bark cycle on.
  bool _DXSX = false;
  bool _startDOWN = false;
  bool _UPDOWN = false;
  // Distance from the anchor at the last step, and the stretch, in tiles.
  double _dist = 0;
  double _distance = 0;

  // One bark.
  void _customEvent_abba();

 private:
  void patrol(core::Args);
  void nextBark(core::Args);
  void barkEnd(core::Args);
};

}  // namespace scripts
