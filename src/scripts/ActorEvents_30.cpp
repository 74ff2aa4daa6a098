/*
 * Registers an actor script that does nothing in init and reads no actor.
 */
#include "scripts/ActorEvents_30.h"

namespace scripts {

DD_DEFINE_ACTOR_SCRIPT(ActorEvents_30)

void ActorEvents_30::declare(Declaration<Self>& d) { d.readsNoActor(); }

void ActorEvents_30::init() {}

}  // namespace scripts
