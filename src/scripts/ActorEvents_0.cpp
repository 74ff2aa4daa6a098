/*
 * Registers an actor script that reads no actor and starts nothing.
 */
#include "scripts/ActorEvents_0.h"

namespace scripts {

DD_DEFINE_ACTOR_SCRIPT(ActorEvents_0)

void ActorEvents_0::declare(Declaration<Self>& d) { d.readsNoActor(); }

void ActorEvents_0::init() {}

}  // namespace scripts
