/*
 * Registers a script whose init is empty and reads no actor.
 */
#include "scripts/ActorEvents_21.h"

namespace scripts {

DD_DEFINE_ACTOR_SCRIPT(ActorEvents_21)

void ActorEvents_21::declare(Declaration<Self>& d) { d.readsNoActor(); }

void ActorEvents_21::init() {}

}  // namespace scripts
