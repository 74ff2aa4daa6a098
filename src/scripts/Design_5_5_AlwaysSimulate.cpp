/*
 * Switches on constant simulation for its actor once, in init, and registers no listeners, so
 * nothing here runs later.
 */
#include "scripts/Design_5_5_AlwaysSimulate.h"

#include "models/Actor.h"

namespace scripts {

DD_DEFINE_ACTOR_SCRIPT(Design_5_5_AlwaysSimulate)

void Design_5_5_AlwaysSimulate::declare(Declaration<Self>& d) {
  d.behaviour().attr("Continuous Collision?", &Self::_ContinuousCollision, false);
}

void Design_5_5_AlwaysSimulate::init() {
  actor->makeAlwaysSimulate(true);
}

}  // namespace scripts
