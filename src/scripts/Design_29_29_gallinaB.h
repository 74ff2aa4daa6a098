#pragma once
// The hen: at an interval of one, two or three seconds chosen once, shows
// its step animation for 400 ms and pushes itself sideways, towards home when
// it strayed beyond its band, else left or right at random; now and then,
// on screen, it clucks.

#include "behavior/ActorScript.h"
#include "scripts/ScriptFrame.h"

namespace scripts {

class Design_29_29_gallinaB : public com::tessary::behavior::ActorScript {
  DD_ACTOR_SCRIPT(Design_29_29_gallinaB)

  // Home: the centre x and the rounded top when init ran.
  double _xx = 0;
  double _yy = 0;
  // Signed offset from home at the last step.
  double _dist = 0;
  // Half-width of the home band.
  double _DIST = 0;

 private:
  void step(core::Args);
  void rest(core::Args);
  void cluck();
};

}  // namespace scripts
