#pragma once
// A random animation per creature, one of "1" to "6" chosen once and kept
// for the game in "colorMAP" under the creature key.

#include "behavior/ActorScript.h"
#include "scripts/ScriptFrame.h"

namespace scripts {

class Design_39_39_ranAnimB : public com::tessary::behavior::ActorScript {
  DD_ACTOR_SCRIPT(Design_39_39_ranAnimB)

  // The chosen animation number, set when the choice is new.
  double _ran = 0;
};

}  // namespace scripts
