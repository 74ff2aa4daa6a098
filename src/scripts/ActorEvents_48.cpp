/*
 * Registers an actor script without start-up work that reads no actor.
 */
#include "scripts/ActorEvents_48.h"

namespace scripts {

DD_DEFINE_ACTOR_SCRIPT(ActorEvents_48)

void ActorEvents_48::declare(Declaration<Self>& d) { d.readsNoActor(); }

void ActorEvents_48::init() {}

}  // namespace scripts
