#pragma once
// The spider: every 5 to 8 seconds lowers itself by a set distance over two
// seconds and climbs back over two more; a thread is drawn from its body up
// to its resting height.

#include "behavior/ActorScript.h"
#include "scripts/ScriptFrame.h"

namespace scripts {

class Design_30_30_ragnoB : public com::tessary::behavior::ActorScript {
  DD_ACTOR_SCRIPT(Design_30_30_ragnoB)

  // Resting top-left corner, whole pixels.
  double _xx = 0;
  double _yy = 0;
  // How far it lowers itself (down is positive).
  double _dist = 0;

 private:
  void descend(core::Args);
  void climb(core::Args);
  void rest(core::Args);
  void drawThread(core::Args);
};

}  // namespace scripts
