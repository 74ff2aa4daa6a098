/*
 * Registers an actor script that reads no actor and does nothing.
 */
#include "scripts/ActorEvents_64.h"

namespace scripts {

DD_DEFINE_ACTOR_SCRIPT(ActorEvents_64)

void ActorEvents_64::declare(Declaration<Self>& d) { d.readsNoActor(); }

void ActorEvents_64::init() {}

}  // namespace scripts
