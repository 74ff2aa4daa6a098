/*
 * Declares that the script reads no actor; init is empty.
 */
#include "scripts/ActorEvents_33.h"

namespace scripts {

DD_DEFINE_ACTOR_SCRIPT(ActorEvents_33)

void ActorEvents_33::declare(Declaration<Self>& d) { d.readsNoActor(); }

void ActorEvents_33::init() {}

}  // namespace scripts
