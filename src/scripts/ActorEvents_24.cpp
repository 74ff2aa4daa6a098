/*
 * Registers an actor script with no start-up work or actor reads.
 */
#include "scripts/ActorEvents_24.h"

namespace scripts {

DD_DEFINE_ACTOR_SCRIPT(ActorEvents_24)

void ActorEvents_24::declare(Declaration<Self>& d) { d.readsNoActor(); }

void ActorEvents_24::init() {}

}  // namespace scripts
