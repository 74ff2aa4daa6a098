/*
 * Registers an actor script with no actor access and empty set-up.
 */
#include "scripts/ActorEvents_67.h"

namespace scripts {

DD_DEFINE_ACTOR_SCRIPT(ActorEvents_67)

void ActorEvents_67::declare(Declaration<Self>& d) { d.readsNoActor(); }

void ActorEvents_67::init() {}

}  // namespace scripts
