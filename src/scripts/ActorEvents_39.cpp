/*
 * Registers an actor script with empty init and no actor reads.
 */
#include "scripts/ActorEvents_39.h"

namespace scripts {

DD_DEFINE_ACTOR_SCRIPT(ActorEvents_39)

void ActorEvents_39::declare(Declaration<Self>& d) { d.readsNoActor(); }

void ActorEvents_39::init() {}

}  // namespace scripts
