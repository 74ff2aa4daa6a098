/*
 * Registers an actor script whose init does nothing and reads no actor.
 */
#include "scripts/ActorEvents_46.h"

namespace scripts {

DD_DEFINE_ACTOR_SCRIPT(ActorEvents_46)

void ActorEvents_46::declare(Declaration<Self>& d) { d.readsNoActor(); }

void ActorEvents_46::init() {}

}  // namespace scripts
