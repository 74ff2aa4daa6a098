#pragma once
// The flyer: drifts about its starting point by small impulses, pushed back
// home beyond 32 pixels and in random directions within, and shows "dx"
// while moving right and "sx" otherwise.

#include "behavior/ActorScript.h"
#include "scripts/ScriptFrame.h"

namespace scripts {

class ActorEvents_37 : public com::tessary::behavior::ActorScript {
  DD_ACTOR_SCRIPT(ActorEvents_37)

  // Home: the top-left corner when init ran.
  double _xx = 0;
  double _yy = 0;
  // From the current centre to home: components, length, angle in degrees.
  double _DistanceX = 0;
  double _DistanceY = 0;
  double _Distance = 0;
  double _Direction = 0;
  // The home vector is measured anew in every step while true.
  bool _random = false;

 private:
  void steer(core::Args);
  void track(core::Args);
};

}  // namespace scripts
