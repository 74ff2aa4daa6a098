#include "scripts/ScriptFrame.h"

#include "models/Actor.h"

namespace scripts {

com::tessary::models::Actor* ownerOf(core::Args args) {
  return args.size() > 1 ? args[1].as<com::tessary::models::Actor>() : nullptr;
}

}  // namespace scripts
