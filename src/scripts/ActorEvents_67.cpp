#include "scripts/ActorEvents_67.h"

namespace scripts {

DD_DEFINE_ACTOR_SCRIPT(ActorEvents_67)

void ActorEvents_67::declare(Declaration<Self>&) {}

void ActorEvents_67::init() {}

}  // namespace scripts
