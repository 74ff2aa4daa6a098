#pragma once
// A photographable creature: remembers for the whole game, in "enemyMAP"
// under its creature key, whether this very creature has been photographed.

#include "behavior/ActorScript.h"
#include "scripts/ScriptFrame.h"

namespace scripts {

class Design_25_25_enemyShotedB : public com::tessary::behavior::ActorScript {
  DD_ACTOR_SCRIPT(Design_25_25_enemyShotedB)

  // This creature has been photographed.
  bool _beccato = false;

  void _customEvent_beccato();
};

}  // namespace scripts
