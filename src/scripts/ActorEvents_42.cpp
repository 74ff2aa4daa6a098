/*
 * Registers an actor script that reads no actor and sets up nothing.
 */
#include "scripts/ActorEvents_42.h"

namespace scripts {

DD_DEFINE_ACTOR_SCRIPT(ActorEvents_42)

void ActorEvents_42::declare(Declaration<Self>& d) { d.readsNoActor(); }

void ActorEvents_42::init() {}

}  // namespace scripts
