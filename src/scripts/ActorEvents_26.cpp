/*
 * Registers an actor script that declares no actor reads, with empty init.
 */
#include "scripts/ActorEvents_26.h"

namespace scripts {

DD_DEFINE_ACTOR_SCRIPT(ActorEvents_26)

void ActorEvents_26::declare(Declaration<Self>& d) { d.readsNoActor(); }

void ActorEvents_26::init() {}

}  // namespace scripts
